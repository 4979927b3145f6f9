#pragma once
// Window services: creation, message delivery, geometry, repaint, the
// non-client scroll bar and child layout. A window handle is the platform's
// own object, backed by a toolkit widget.

#include "platform/base/Messages.h"
#include "platform/gdi/Gdi.h"

typedef LRESULT (*WNDPROC)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

struct WNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    LPCSTR lpszClassName;
};

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
};

// Registered classes: "STATIC", "BUTTON", "EDIT", "LISTBOX" and the dialog
// class "#32770" exist from the start (once the program's main has put the
// platform's services together).
BOOL RegisterClassA(const WNDCLASSA* windowClass);
// For a child window menuOrId carries the control id: CWnd::CreateEx casts its UINT id to HMENU to
// pass it here.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param);
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcA(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
WNDPROC GetWindowProc(HWND window);
// Returns the procedure it replaced. CWnd keeps that one for default processing and puts it back
// when it lets go of the window.
WNDPROC SetWindowProc(HWND window, WNDPROC proc);

int GetClassNameA(HWND window, LPSTR buffer, int size);
LONG GetWindowLongA(HWND window, int index);
LONG SetWindowLongA(HWND window, int index, LONG value);
HWND GetParent(HWND window);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND window);
BOOL SetWindowTextA(HWND window, LPCSTR text);
// size counts the terminating null, so a text of 5 characters needs a buffer and a size of 6.
int GetWindowTextA(HWND window, LPSTR buffer, int size);
int GetWindowTextLengthA(HWND window);
HWND SetFocus(HWND window);
HWND GetFocus();
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);

BOOL GetClientRect(HWND window, LPRECT rect);
BOOL GetWindowRect(HWND window, LPRECT rect);
BOOL ScreenToClient(HWND window, LPPOINT point);
BOOL ClientToScreen(HWND window, LPPOINT point);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL ShowWindow(HWND window, int command);
BOOL IsWindowVisible(HWND window);
BOOL IsIconic(HWND window);
BOOL IsZoomed(HWND window);
int GetSystemMetrics(int index);

HDWP BeginDeferWindowPos(int count);
// Only adds the move to the batch; the windows move when EndDeferWindowPos applies it.
HDWP DeferWindowPos(HDWP batch, HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL EndDeferWindowPos(HDWP batch);

BOOL InvalidateRect(HWND window, LPCRECT rect, BOOL erase);
BOOL UpdateWindow(HWND window);
// Moves what the window shows in `rect` (the client area without one) by
// dx, dy; only pixels inside `clip` (the client area without one) change.
// What the move uncovers there is invalidated, and the part of the update
// region inside `rect` moves with the pixels. A move that is no whole number
// of device pixels invalidates all of `rect` instead.
BOOL ScrollWindow(HWND window, int dx, int dy, LPCRECT rect, LPCRECT clip);
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);

int GetScrollPos(HWND window, int bar);
int SetScrollPos(HWND window, int bar, int pos, BOOL redraw);
BOOL GetScrollRange(HWND window, int bar, LPINT minPos, LPINT maxPos);
int SetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL redraw);
BOOL GetScrollInfo(HWND window, int bar, LPSCROLLINFO info);
BOOL ShowScrollBar(HWND window, int bar, BOOL show);

// name is either an integer id stored in the pointer or a string such as "#128".
HICON LoadIconA(HINSTANCE module, LPCSTR name);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
BOOL DrawFrameControl(HDC dc, LPRECT rect, UINT type, UINT state);
