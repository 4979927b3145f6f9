#pragma once
// Driving modal dialogs from tests. DoModal runs a nested event loop until
// the dialog ends, so a test installs a hook that is called, from inside
// that loop, each time a modal dialog has been shown. Through the driver the
// hook types into controls, presses keys, clicks buttons, reads control
// texts and saves the dialog as PNG. A dialog still open when the hook
// returns is cancelled (EndDialog(IDCANCEL)), so a test can never hang on
// an open dialog. Dialogs opened from inside a hook (a button that opens
// another dialog) call the hook again, nested.

#include "platform/dialog/Dialog.h"
#include "platform/gdi/Gdi.h"
#include "platform/base/Rect.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class DialogKey { Enter, Escape, Tab, CtrlEnter, SelectAll };

// The dialog being shown. Control ids are those of the template. Every call
// is harmless once the dialog has ended.
class DialogDriver {
public:
    explicit DialogDriver(CDialog& dialog) : m_dialog(&dialog) {}

    CDialog& Dialog() const { return *m_dialog; }
    HWND Hwnd() const;
    UINT TemplateId() const;
    bool IsOpen() const;
    CString Caption() const;

    HWND Control(int id) const;         // nullptr when there is none
    CRect ControlRect(int id) const;    // in the dialog's client coordinates
    CString ControlText(int id) const;  // GetWindowTextA
    HWND Focus() const;                 // the window with the keyboard focus
    // The font a control shows its text in (for painted controls, the
    // dialog's), with the face actually used; false when there is no such
    // control.
    bool ControlFont(int id, LOGFONTA* font) const;
    // The lines a multi-line edit shows its text on, wrapped lines counted;
    // 0 for anything else.
    int EditLineCount(int id) const;
    // The text of each line a multi-line edit shows, wrapped lines apart and
    // without their line breaks, in UTF-8 (a paragraph not laid out
    // yet, far below the visible part, is one line); empty for anything
    // else.
    std::vector<CString> EditLines(int id) const;

    // Gives the control the focus and types `utf8` into it key by key, as a
    // keyboard would.
    void TypeText(int id, std::string_view utf8);
    // Gives the control the focus and pastes `utf8` into it through the
    // clipboard.
    void PasteText(int id, std::string_view utf8);
    // A key to the widget that has the focus (the dialog when none has).
    void PressKey(DialogKey key);
    // A left click in the middle of the control.
    void Click(int id);
    // The close box.
    void Close();

    // Lets the event loop run (posted messages, repaints).
    void Pump() const;
    bool SavePng(const std::string& path) const;

private:
    CDialog* m_dialog;
};

// A left click at client point x, y of any window, delivered the way the
// window system delivers one, so that a modal dialog keeps it from the
// windows it blocks. (The functions of WindowTesting.h hand input straight
// to the window, past the toolkit's modality.)
void SystemMouseClick(HWND window, int x, int y);

using DialogHook = std::function<void(DialogDriver&)>;

// Installs `hook` for every modal dialog shown while the object lives; the
// hook that was installed before comes back afterwards.
class ScopedDialogHook {
public:
    explicit ScopedDialogHook(DialogHook hook);
    ~ScopedDialogHook();
    ScopedDialogHook(const ScopedDialogHook&) = delete;
    ScopedDialogHook& operator=(const ScopedDialogHook&) = delete;

    int shownCount() const { return m_shown; }

private:
    DialogHook m_hook;
    int m_shown = 0;
    std::function<void(CDialog&)> m_previous;
};
