#pragma once
#include "platform/window/Wnd.h"

// An edit control ("EDIT" class), backed by a toolkit text editor.
// ES_MULTILINE edits wrap their lines at the control's width. Without
// ES_WANTRETURN the Enter key is not a line break: in a dialog it presses
// the default button (Ctrl+Enter still breaks the line). Line breaks read
// back as CR LF. Text crosses into the editor as Windows-1252; a
// character typed or pasted that Windows-1252 cannot hold becomes '?'.
class CEdit : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
};
