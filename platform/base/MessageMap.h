#pragma once
// Static message tables. Each class that handles messages declares
// DECLARE_MESSAGE_MAP() and defines its table with BEGIN_MESSAGE_MAP(Class,
// Base) ... END_MESSAGE_MAP(), one typed ON_... row per message or command id.
// Dispatch walks the class's table, then its base's, and so on; a message
// without a row goes to the default processing of the window's original
// procedure.

#include "platform/base/Messages.h"
#include "platform/base/Point.h"

class CCmdTarget;
class CWnd;
class CDC;
class CScrollBar;

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;  // message, or WM_COMMAND for a command row
    UINT nID;       // command id for WM_COMMAND rows, else 0
    LRESULT (*pfn)(CCmdTarget* target, WPARAM wParam, LPARAM lParam);
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;  // ends with a row whose pfn is null
};

// The root of everything that has a message table: windows (CWnd) and the
// application object (CWinApp), which has no window but handles commands.
class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;

protected:
    virtual const AFX_MSGMAP* GetMessageMap() const { return GetThisMessageMap(); }
    static const AFX_MSGMAP* GetThisMessageMap() {
        static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, nullptr}};
        static const AFX_MSGMAP map = {nullptr, entries};
        return &map;
    }
};

#define DECLARE_MESSAGE_MAP()                              \
protected:                                                 \
    static const AFX_MSGMAP* GetThisMessageMap();          \
    const AFX_MSGMAP* GetMessageMap() const override;      \
public:

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                   \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                            \
        using ThisClass [[maybe_unused]] = theClass;                                            \
        using TheBaseClass = baseClass;                                          \
        static const AFX_MSGMAP_ENTRY entries[] = {

#define END_MESSAGE_MAP()                                                         \
            {0, 0, nullptr}};                                                    \
        static const AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, entries}; \
        return &map;                                                             \
    }

#define AFX_ROW(msg, body) \
    {msg, 0, [](CCmdTarget* w, WPARAM wParam, LPARAM lParam) -> LRESULT { (void)wParam; (void)lParam; ThisClass* self = static_cast<ThisClass*>(w); body }},

#define ON_WM_PAINT() AFX_ROW(WM_PAINT, self->OnPaint(); return 0;)
#define ON_WM_SIZE() AFX_ROW(WM_SIZE, self->OnSize(UINT(wParam), LOWORD(lParam), HIWORD(lParam)); return 0;)
#define ON_WM_VSCROLL() AFX_ROW(WM_VSCROLL, self->OnVScroll(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<CScrollBar*>(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(lParam)))); return 0;)
#define ON_WM_LBUTTONUP() AFX_ROW(WM_LBUTTONUP, self->OnLButtonUp(UINT(wParam), CPoint(lParam)); return 0;)
#define ON_WM_LBUTTONDOWN() AFX_ROW(WM_LBUTTONDOWN, self->OnLButtonDown(UINT(wParam), CPoint(lParam)); return 0;)
#define ON_WM_MOUSEWHEEL() AFX_ROW(WM_MOUSEWHEEL, return self->OnMouseWheel(LOWORD(wParam), GET_WHEEL_DELTA_WPARAM(wParam), CPoint(lParam));)
#define ON_WM_CONTEXTMENU() AFX_ROW(WM_CONTEXTMENU, self->OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), CPoint(lParam)); return 0;)
#define ON_WM_NCHITTEST() AFX_ROW(WM_NCHITTEST, return self->OnNcHitTest(CPoint(lParam));)
#define ON_WM_GETMINMAXINFO() AFX_ROW(WM_GETMINMAXINFO, self->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam)); return 0;)
#define ON_WM_DESTROY() AFX_ROW(WM_DESTROY, self->OnDestroy(); return 0;)
#define ON_WM_HELPINFO() AFX_ROW(WM_HELP, return self->OnHelpInfo(reinterpret_cast<HELPINFO*>(lParam));)
#define ON_WM_SYSCOMMAND() AFX_ROW(WM_SYSCOMMAND, self->OnSysCommand(UINT(wParam), lParam); return 0;)
#define ON_WM_QUERYDRAGICON() AFX_ROW(WM_QUERYDRAGICON, return reinterpret_cast<LRESULT>(self->OnQueryDragIcon());)
#define ON_WM_DRAWITEM() AFX_ROW(WM_DRAWITEM, self->OnDrawItem(int(wParam), reinterpret_cast<DRAWITEMSTRUCT*>(lParam)); return TRUE;)
#define ON_WM_MEASUREITEM() AFX_ROW(WM_MEASUREITEM, self->OnMeasureItem(int(wParam), reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)); return TRUE;)

#define ON_WM_HSCROLL() AFX_ROW(WM_HSCROLL, self->OnHScroll(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<CScrollBar*>(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(lParam)))); return 0;)
#define ON_WM_LBUTTONDBLCLK() AFX_ROW(WM_LBUTTONDBLCLK, self->OnLButtonDblClk(UINT(wParam), CPoint(lParam)); return 0;)
#define ON_WM_RBUTTONDOWN() AFX_ROW(WM_RBUTTONDOWN, self->OnRButtonDown(UINT(wParam), CPoint(lParam)); return 0;)
#define ON_WM_RBUTTONUP() AFX_ROW(WM_RBUTTONUP, self->OnRButtonUp(UINT(wParam), CPoint(lParam)); return 0;)
#define ON_WM_MOUSEMOVE() AFX_ROW(WM_MOUSEMOVE, self->OnMouseMove(UINT(wParam), CPoint(lParam)); return 0;)
#define ON_WM_NCLBUTTONDOWN() AFX_ROW(WM_NCLBUTTONDOWN, self->OnNcLButtonDown(UINT(wParam), CPoint(lParam)); return 0;)
#define ON_WM_ERASEBKGND() AFX_ROW(WM_ERASEBKGND, return self->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));)
#define ON_WM_CLOSE() AFX_ROW(WM_CLOSE, self->OnClose(); return 0;)
#define ON_WM_SETFOCUS() AFX_ROW(WM_SETFOCUS, self->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))); return 0;)
#define ON_WM_KILLFOCUS() AFX_ROW(WM_KILLFOCUS, self->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))); return 0;)
#define ON_WM_SHOWWINDOW() AFX_ROW(WM_SHOWWINDOW, self->OnShowWindow(BOOL(wParam), UINT(lParam)); return 0;)

// Any message, handled by `LRESULT memberFn(WPARAM, LPARAM)`.
#define ON_MESSAGE(message, memberFn) AFX_ROW(message, return self->memberFn(wParam, lParam);)

// WM_COMMAND with one command id; the handler takes nothing and returns nothing.
#define ON_COMMAND(id, memberFn) \
    {WM_COMMAND, UINT(id), [](CCmdTarget* w, WPARAM, LPARAM) -> LRESULT { static_cast<ThisClass*>(w)->memberFn(); return 0; }},
