#pragma once
#include "platform/window/Wnd.h"

// Messages of the edit's modified flag.
constexpr UINT EM_GETMODIFY = 0x00B8;
constexpr UINT EM_SETMODIFY = 0x00B9;

// An edit control ("EDIT" class), backed by a toolkit text editor.
// ES_MULTILINE edits wrap their lines at the control's width. Without
// ES_WANTRETURN the Enter key is not a line break: in a dialog it presses
// the default button (Ctrl+Enter still breaks the line). Line breaks read
// back as CR LF. Text crosses into the editor as UTF-8 (bytes outside any
// UTF-8 sequence show as their Windows-1252 characters), and what is typed
// or pasted comes back as UTF-8.
class CEdit : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // A CString goes in whole, NULs included (WM_SETTEXT, like every C
    // string, ends at the first NUL).
    using CWnd::SetWindowText;
    void SetWindowText(const CString& text);

    // The modified flag: set when the user changes the text, cleared when
    // the text is set. Undo that takes the text back to where it was set
    // clears it too.
    BOOL GetModify() const;
    void SetModify(BOOL modified = TRUE);
};
