#pragma once
// The dialog manager: the "#32770" window class, building a dialog's window
// and controls from a template, the keyboard interface of dialogs (Enter,
// Escape, Tab) and the seam through which tests watch modal dialogs.
// Platform-internal; Qt may be used by the .cpp files only.

#include "platform/dialog/DialogTemplate.h"
#include "platform/window/Window.h"

#include <functional>

class CDialog;

namespace detail {

// Registers "#32770", "BUTTON", "EDIT" and "LISTBOX" once. The program's
// start runs it; everything of the dialog service that creates such windows
// calls it first as well.
void EnsureDialogClasses();
// Gives painted controls the dialog keys (DialogKeys.cpp); called by
// EnsureDialogClasses.
void EnsureDialogKeys();

// The default procedure of dialog windows: WM_CLOSE becomes the Cancel
// command; the rest is the default window procedure.
LRESULT DialogWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Horizontal and vertical dialog base units of a font: the average width of
// the 52 letters (their extent / 52, rounded) and the text height.
struct DialogBaseUnits {
    int x = 0;
    int y = 0;
};
DialogBaseUnits MeasureBaseUnits(HFONT font);
// Dialog units to pixels: x * baseX / 4 and y * baseY / 8, rounded.
RECT MapDialogUnits(const DialogBaseUnits& units, int x, int y, int cx, int cy);

// The LOGFONT of a template's font at the screen's resolution.
LOGFONTA TemplateLogFont(const CDialogTemplate& dialogTemplate);

// Makes the dialog's own window as CreateWindowExA would, for whoever runs
// the dialog to attach what it needs as the window is made; the window, or
// nullptr when it cannot be made.
using DialogWindowMaker = std::function<HWND(DWORD exStyle, LPCSTR className, LPCSTR caption, DWORD style,
                                             int width, int height, HWND owner)>;

// Creates the dialog's window through `makeWindow` (hidden, its client area
// the template's size, placed or centred over `owner`), then its controls in
// template order, all in `font`. Sends no WM_INITDIALOG. The window, or
// nullptr when it cannot be made.
HWND CreateDialogWindow(const DialogWindowMaker& makeWindow, const CDialogTemplate& dialogTemplate, HWND owner, HFONT font);

// The first visible, enabled control with WS_TABSTOP, else the first
// visible, enabled control; nullptr when there is none.
HWND FirstTabStop(HWND dialog);
// The id the Enter key presses: that of the first enabled default push
// button, else IDOK.
int DefaultCommandId(HWND dialog);
// Sends the dialog WM_COMMAND for control `id`, as a click of it would.
void SendDialogCommand(HWND dialog, int id);

// Makes the dialog's window modal over the whole program and shows it.
void ShowModal(HWND dialog);

// Shows the dialog modally (ShowModal) and runs a nested event loop until
// EndModalLoop is given the loop's token or the dialog's widget is deleted.
// *token names the running loop from before the dialog is shown and is
// nullptr again when this returns. `whenShown`, when set, runs from inside
// the loop once the dialog is on the screen.
void RunModalLoop(HWND dialog, void** token, const std::function<void()>& whenShown);
// Ends the loop the token names; the loop returns once the event being
// handled is over. Nothing for nullptr.
void EndModalLoop(void* token);

// Tests watch modal dialogs through this: when set, it is called from inside
// the modal loop once the dialog is shown.
using ModalDialogHook = std::function<void(CDialog& dialog)>;
ModalDialogHook& CurrentModalDialogHook();

}  // namespace detail
