#pragma once
// CWnd: the wrapper of one window handle. Messages reach WindowProc, which
// dispatches them through the class's message table; what the table does not
// handle goes to DefWindowProc, that is the procedure the window had before it
// was subclassed (a static control's own, for example) or DefWindowProcA.

#include "platform/base/MessageMap.h"
#include "platform/base/Rect.h"
#include "platform/base/String.h"
#include "platform/window/Window.h"

class CDC;
class CMenu;
class CScrollBar;
class CWnd;
struct MEASUREITEMSTRUCT;
struct DRAWITEMSTRUCT;

class CWnd : public CCmdTarget {
public:
    HWND m_hWnd = nullptr;

    CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    virtual ~CWnd();  // destroys a window it created; detaches a subclassed one

    // The object attached to a window, or a temporary wrapper that lives as
    // long as the window. FromHandlePermanent gives only attached objects.
    static CWnd* FromHandle(HWND window);
    static CWnd* FromHandlePermanent(HWND window);
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    BOOL Attach(HWND window);
    HWND Detach();
    // Routes the window's messages to this object; the old procedure becomes
    // the default processing.
    BOOL SubclassWindow(HWND window);
    HWND UnsubclassWindow();
    BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height, HWND parent, UINT id);
    virtual BOOL DestroyWindow();

    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // Default processing of the message being handled.
    LRESULT Default();
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    void GetClientRect(LPRECT rect) const;
    void GetWindowRect(LPRECT rect) const;
    void ScreenToClient(LPPOINT point) const;
    void ScreenToClient(LPRECT rect) const;
    void ClientToScreen(LPPOINT point) const;
    void ClientToScreen(LPRECT rect) const;
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    BOOL ShowWindow(int command);
    BOOL IsWindowVisible() const;
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    int GetDlgCtrlID() const;
    CWnd* GetParent() const;
    CWnd* GetDlgItem(int id) const;
    void GetDlgItem(int id, HWND* window) const;

    void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
    void Invalidate(BOOL erase = TRUE);
    void UpdateWindow();
    BOOL ScrollWindow(int dx, int dy, LPCRECT rect = nullptr, LPCRECT clip = nullptr);
    CDC* GetDC();
    int ReleaseDC(CDC* dc);

    void SetWindowText(LPCSTR text);
    void GetWindowText(CString& text) const;
    int GetWindowTextLength() const;
    CWnd* SetFocus();
    BOOL EnableWindow(BOOL enable = TRUE);

    int GetScrollPos(int bar) const;
    int SetScrollPos(int bar, int pos, BOOL redraw = TRUE);
    int GetScrollLimit(int bar) const;
    void GetScrollRange(int bar, LPINT minPos, LPINT maxPos) const;
    BOOL SetScrollInfo(int bar, LPSCROLLINFO info, BOOL redraw = TRUE);
    BOOL GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask = SIF_ALL);
    void ShowScrollBar(UINT bar, BOOL show = TRUE);
    void EnableScrollBarCtrl(int bar, BOOL enable = TRUE);

    CMenu* GetSystemMenu(BOOL revert) const;
    HICON SetIcon(HICON icon, BOOL big);

protected:
    virtual const AFX_MSGMAP* GetMessageMap() const;
    static const AFX_MSGMAP* GetThisMessageMap();

    // Handlers that message tables name. Each runs the default processing;
    // a class hides the ones it handles itself.
    void OnPaint();
    void OnSize(UINT type, int cx, int cy);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnContextMenu(CWnd* window, CPoint point);
    LRESULT OnNcHitTest(CPoint point);
    void OnGetMinMaxInfo(MINMAXINFO* info);
    void OnDestroy();
    void OnSysCommand(UINT id, LPARAM param);
    HCURSOR OnQueryDragIcon();
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnNcLButtonDown(UINT hitTest, CPoint point);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnClose();
    void OnSetFocus(CWnd* oldWindow);
    void OnKillFocus(CWnd* newWindow);
    void OnShowWindow(BOOL show, UINT status);
    void OnDrawItem(int id, DRAWITEMSTRUCT* item);
    void OnMeasureItem(int id, MEASUREITEMSTRUCT* item);

    // Table walk: TRUE and *result set when a row handled the message.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

    WNDPROC m_pfnSuper = nullptr;  // the procedure before subclassing
    bool m_temporary = false;      // a FromHandle wrapper, owned by the window
    bool m_ownsWindow = false;     // created by CreateEx, destroyed with the object

    friend LRESULT AfxWndProc(HWND, UINT, WPARAM, LPARAM);
    // The map from handle to object (Wnd.cpp), which the window services
    // tell of created and destroyed windows.
    friend struct CWndMap;
};

// The window procedure of every window attached to a CWnd.
LRESULT AfxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
