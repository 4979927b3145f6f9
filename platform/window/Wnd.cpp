#include "platform/window/Wnd.h"

#include "platform/base/HandleMap.h"
#include "platform/gdi/DC.h"
#include "platform/window/system/WindowLifetime.h"

#include <memory>
#include <vector>

namespace {

// The messages being handled, innermost last, so that Default() can hand
// the current one to the default processing.
struct CurrentMessage {
    CWnd* target;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// A stack, because a handler may send another message that comes back through AfxWndProc before
// the first has returned.
thread_local std::vector<CurrentMessage> t_messages;

// The object whose CreateEx is running; it attaches itself to the new window
// before WM_CREATE is sent.
thread_local CWnd* t_creating = nullptr;

}  // namespace

// The listeners through which the window services tell the map of created
// and destroyed windows.
struct CWndMap {
    static void WindowCreated(HWND window);
    static void WindowDestroyed(HWND window);
};

namespace {
HandleMap<HWND, CWnd>& Map() {
    return HandleMap<HWND, CWnd>::Get([] {
        detail::SetWindowCreatedListener(&CWndMap::WindowCreated);
        detail::SetWindowDestroyedListener(&CWndMap::WindowDestroyed);
    });
}
}  // namespace

// Runs inside CreateWindowExA. A window made by other means than CreateEx finds t_creating null
// and gets no object here.
void CWndMap::WindowCreated(HWND window) {
    CWnd* wnd = t_creating;
    if (!wnd) return;
    // Cleared at once, so that a child window created from this one's WM_CREATE handler is not
    // taken for the same object.
    t_creating = nullptr;
    wnd->m_hWnd = window;
    Map().Attach(window, wnd);
    // The procedure of the window's class, a static control's for example, becomes the default
    // processing.
    wnd->m_pfnSuper = SetWindowProc(window, AfxWndProc);
    wnd->m_ownsWindow = true;
}

// A window can have an attached object and a temporary wrapper at the same time, and both must
// forget the handle. The wrapper is freed when this function returns; the attached object belongs
// to other code and is only reset, after which CreateEx accepts it again.
void CWndMap::WindowDestroyed(HWND window) {
    auto wrappers = Map().Take(window);
    for (CWnd* wnd : {wrappers.attached, wrappers.temporary.get()}) {
        if (!wnd) continue;
        wnd->m_hWnd = nullptr;
        wnd->m_pfnSuper = nullptr;
        wnd->m_ownsWindow = false;
    }
}

LRESULT AfxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* wnd = CWnd::FromHandlePermanent(window);
    // A window whose object has been detached can still arrive here, and then gets the basic
    // processing.
    if (!wnd) return DefWindowProcA(window, message, wParam, lParam);
    t_messages.push_back({wnd, message, wParam, lParam});
    // The destructor removes the entry on every way out, an exception included, so the stack stays
    // in step with the calls.
    struct Pop {
        ~Pop() { t_messages.pop_back(); }
    } pop;
    return wnd->WindowProc(message, wParam, lParam);
}

// An object without a live window, or a temporary wrapper, has nothing to undo. A subclassed
// window gets its old procedure back and lives on; a window made by CreateEx is destroyed as well.
CWnd::~CWnd() {
    HWND window = m_hWnd;
    if (!::IsWindow(window) || m_temporary) return;
    // The window must not reach this half-destroyed object any more.
    bool owns = m_ownsWindow;
    if (Map().Attached(window) == this) {
        // The old procedure is restored only while AfxWndProc is still the current one. If other
        // code has subclassed the window since, writing m_pfnSuper here would cut that code out of
        // the chain.
        if (m_pfnSuper && GetWindowProc(window) == AfxWndProc) SetWindowProc(window, m_pfnSuper);
        Map().Detach(window, this);
    }
    m_hWnd = nullptr;
    // The object is out of the map by now, so the messages sent during destruction cannot call its
    // handlers.
    if (owns) ::DestroyWindow(window);
}

CWnd* CWnd::FromHandle(HWND window) {
    if (!::IsWindow(window)) return nullptr;
    return Map().FromHandle(window, [window] {
        auto temporary = std::make_unique<CWnd>();
        temporary->m_hWnd = window;
        // Tells the destructor to leave the window alone, since the wrapper merely refers to it.
        temporary->m_temporary = true;
        return temporary;
    });
}

CWnd* CWnd::FromHandlePermanent(HWND window) {
    if (!::IsWindow(window)) return nullptr;
    return Map().Attached(window);
}

// Links handle and object without touching the window procedure, so messages do not reach the
// object through this call alone; SubclassWindow adds that. It fails if the object already has a
// window or the map refuses the pair. m_ownsWindow stays false, so the destructor will not destroy
// the window.
BOOL CWnd::Attach(HWND window) {
    if (!::IsWindow(window) || m_hWnd) return FALSE;
    if (!Map().Attach(window, this)) return FALSE;
    m_hWnd = window;
    return TRUE;
}

// Gives up the window without destroying it and returns the handle to the caller. The window
// procedure is not restored here; UnsubclassWindow does that before it calls this.
HWND CWnd::Detach() {
    HWND window = m_hWnd;
    if (::IsWindow(window)) Map().Detach(window, this);
    m_hWnd = nullptr;
    m_ownsWindow = false;
    return window;
}

BOOL CWnd::SubclassWindow(HWND window) {
    // Attaching comes first, so that AfxWndProc finds this object from the first message it
    // receives.
    if (!Attach(window)) return FALSE;
    // If AfxWndProc itself were saved in m_pfnSuper, DefWindowProc would call it, it would call
    // WindowProc again, and an unhandled message would recurse without end.
    WNDPROC previous = SetWindowProc(window, AfxWndProc);
    // A window already routed here keeps its real default processing.
    if (previous != AfxWndProc) m_pfnSuper = previous;
    return TRUE;
}

HWND CWnd::UnsubclassWindow() {
    HWND window = m_hWnd;
    if (!::IsWindow(window)) return nullptr;
    if (m_pfnSuper) SetWindowProc(window, m_pfnSuper);
    m_pfnSuper = nullptr;
    return Detach();
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height, HWND parent, UINT id) {
    if (m_hWnd) return FALSE;
    Map();  // hears of the new window before WM_CREATE
    // Calls nest when a handler that runs during creation creates another window, so the outer
    // value is saved and put back afterwards.
    CWnd* outer = t_creating;
    t_creating = this;
    HWND window = CreateWindowExA(exStyle, className, windowName, style, x, y, width, height, parent,
                                  reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr, nullptr);
    // If creation failed before the listener ran, t_creating still points to this object;
    // restoring it keeps the next window from being attached here by mistake.
    t_creating = outer;
    // A failed creation leaves the object empty, so that CreateEx can be tried on it again.
    if (!window) {
        m_hWnd = nullptr;
        m_ownsWindow = false;
        return FALSE;
    }
    return TRUE;
}

// The C++ object survives: WindowDestroyed clears m_hWnd on the way, and a second call then
// returns FALSE.
BOOL CWnd::DestroyWindow() {
    HWND window = m_hWnd;
    if (!::IsWindow(window)) return FALSE;
    return ::DestroyWindow(window);
}

const AFX_MSGMAP* CWnd::GetMessageMap() const {
    return GetThisMessageMap();
}

// The table at which the window classes' chain passes on to CCmdTarget. It has no rows, only the
// terminator, whose null pfn stops the scan in OnWndMsg.
const AFX_MSGMAP* CWnd::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, nullptr}};
    static const AFX_MSGMAP map = {&CCmdTarget::GetThisMessageMap, entries};
    return &map;
}

// Searches the table of the object's own class first and then those of its bases, so a row in a
// derived class hides a base class's row for the same message. The first match ends the search.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->pfn; ++entry) {
            if (entry->nMessage != message) continue;
            // Commands must also match by id. With wParam 0x03000064 the low word is 0x64, so a
            // row with nID 100 matches; the notification code 0x0300 in the high word is not
            // compared here.
            if (message == WM_COMMAND && entry->nID != LOWORD(wParam)) continue;
            *result = entry->pfn(this, wParam, lParam);
            return TRUE;
        }
    }
    return FALSE;
}

// The handler's own result is dropped: WindowProc answers 0 for a handled command.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    return OnWndMsg(WM_COMMAND, wParam, lParam, &result);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        if (OnCommand(wParam, lParam)) return 0;
        return DefWindowProc(message, wParam, lParam);
    }
    LRESULT result = 0;
    if (OnWndMsg(message, wParam, lParam, &result)) return result;
    return DefWindowProc(message, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper) return CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return DefWindowProcA(m_hWnd, message, wParam, lParam);
}

// Looks from the innermost message outwards for one sent to this object. If a parent's handler is
// interrupted by a message to its child, and the parent calls Default() meanwhile, it still gets
// its own message and not the child's. Outside message handling there is nothing to pass on and
// the result is 0.
LRESULT CWnd::Default() {
    for (auto it = t_messages.rbegin(); it != t_messages.rend(); ++it)
        if (it->target == this) return DefWindowProc(it->message, it->wParam, it->lParam);
    return 0;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return SendMessageA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return PostMessageA(m_hWnd, message, wParam, lParam);
}

void CWnd::GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
void CWnd::GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
void CWnd::ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }

namespace {
// A rectangle mapped corner by corner, through ScreenToClient or
// ClientToScreen.
void MapRect(HWND window, LPRECT rect, BOOL (*map)(HWND, LPPOINT)) {
    if (!rect) return;
    // Right and bottom are converted as a point of their own, so the size is not computed
    // separately.
    POINT a{rect->left, rect->top}, b{rect->right, rect->bottom};
    map(window, &a);
    map(window, &b);
    *rect = RECT{a.x, a.y, b.x, b.y};
}
}  // namespace

void CWnd::ScreenToClient(LPRECT rect) const { MapRect(m_hWnd, rect, &::ScreenToClient); }

void CWnd::ClientToScreen(LPPOINT point) const { ::ClientToScreen(m_hWnd, point); }

void CWnd::ClientToScreen(LPRECT rect) const { MapRect(m_hWnd, rect, &::ClientToScreen); }

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) { ::MoveWindow(m_hWnd, x, y, width, height, repaint); }

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
    return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : nullptr, x, y, cx, cy, flags);
}

BOOL CWnd::ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
BOOL CWnd::IsZoomed() const { return ::IsZoomed(m_hWnd); }
DWORD CWnd::GetStyle() const { return DWORD(::GetWindowLongA(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return DWORD(::GetWindowLongA(m_hWnd, GWL_EXSTYLE)); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
// The result may be a temporary wrapper, which goes away with its window, so it should not be kept
// for longer. Without a parent it is null.
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
// Gives the bare handle and so creates no wrapper.
void CWnd::GetDlgItem(int id, HWND* window) const {
    if (window) *window = ::GetDlgItem(m_hWnd, id);
}

void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) { ::InvalidateRect(m_hWnd, rect, erase); }
void CWnd::Invalidate(BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
BOOL CWnd::ScrollWindow(int dx, int dy, LPCRECT rect, LPCRECT clip) { return ::ScrollWindow(m_hWnd, dx, dy, rect, clip); }

// A context obtained here has to be given back through ReleaseDC of the same window.
CDC* CWnd::GetDC() {
    HDC dc = ::GetDC(m_hWnd);
    return dc ? CDC::FromHandle(dc) : nullptr;
}

int CWnd::ReleaseDC(CDC* dc) {
    if (!dc) return 0;
    return ::ReleaseDC(m_hWnd, dc->m_hDC);
}

void CWnd::SetWindowText(LPCSTR text) { ::SetWindowTextA(m_hWnd, text); }

void CWnd::GetWindowText(CString& text) const {
    int length = ::GetWindowTextLengthA(m_hWnd);
    // One byte more than the length leaves room for the terminating null, and the resize below
    // then cuts it off. A text of 5 characters uses a buffer of 6 and ends as 5; if nothing is
    // copied, the result is an empty string.
    std::string buffer(std::size_t(length) + 1, '\0');
    int copied = ::GetWindowTextA(m_hWnd, buffer.data(), length + 1);
    buffer.resize(std::size_t(copied > 0 ? copied : 0));
    text = CString(std::move(buffer));
}

int CWnd::GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }

int CWnd::GetScrollPos(int bar) const { return ::GetScrollPos(m_hWnd, bar); }
int CWnd::SetScrollPos(int bar, int pos, BOOL redraw) { return ::SetScrollPos(m_hWnd, bar, pos, redraw); }

int CWnd::GetScrollLimit(int bar) const {
    return detail::ScrollLimit(m_hWnd, bar);
}

void CWnd::GetScrollRange(int bar, LPINT minPos, LPINT maxPos) const { ::GetScrollRange(m_hWnd, bar, minPos, maxPos); }

// The int from ::SetScrollInfo is not passed on: in Win32 it is the scroll position, and a
// position of 0 would read as failure.
BOOL CWnd::SetScrollInfo(int bar, LPSCROLLINFO info, BOOL redraw) {
    if (!info || !::IsWindow(m_hWnd)) return FALSE;
    ::SetScrollInfo(m_hWnd, bar, info, redraw);
    return TRUE;
}

// Sets cbSize and fMask itself, overwriting what the caller put there; mask selects the fields
// wanted.
BOOL CWnd::GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask) {
    if (!info) return FALSE;
    info->cbSize = sizeof(SCROLLINFO);
    info->fMask = mask;
    return ::GetScrollInfo(m_hWnd, bar, info);
}

void CWnd::ShowScrollBar(UINT bar, BOOL show) { ::ShowScrollBar(m_hWnd, int(bar), show); }

void CWnd::EnableScrollBarCtrl(int bar, BOOL enable) {
    // The window's own bars are shown when enabled and hidden otherwise.
    ::ShowScrollBar(m_hWnd, bar, enable);
}

HICON CWnd::SetIcon(HICON icon, BOOL big) {
    return reinterpret_cast<HICON>(SendMessage(WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

// The default handlers: each hands the message being handled to the default
// processing.
void CWnd::OnPaint() { Default(); }
// The arguments are ignored, because Default() passes on the recorded wParam and lParam. Calling
// one of these with changed arguments does not change the default processing.
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return BOOL(Default()); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
HCURSOR CWnd::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(Default()); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return BOOL(Default()); }
void CWnd::OnClose() { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnDrawItem(int, DRAWITEMSTRUCT*) { Default(); }
void CWnd::OnMeasureItem(int, MEASUREITEMSTRUCT*) { Default(); }
