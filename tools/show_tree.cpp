// Shows the tree view with the sample content in a plain resizable window:
// the view is a static child that fills the window's client area with a
// margin of 7 pixels on every side and follows the window when it is
// resized. Left click opens and closes nodes; the wheel and the scroll bar
// scroll.
//
//   show_tree [--screenshot FILE]
//
// Without a display the window is rendered offscreen and saved as a picture.

#include "app/Resource.h"
#include "app/Resources.h"
#include "app/SampleContent.h"
#include "platform/window/Icon.h"
#include "platform/app/WinApp.h"
#include "treeview/BranchPane.h"

#include <algorithm>

namespace {

constexpr int kMargin = 7;
// The view gets the size it has in the main dialog's template.
constexpr int kViewWidth = 376;
constexpr int kViewHeight = 256;
constexpr LPCSTR kHostClass = "WICKMERESHOWTREE";

CBranchPane* g_pView = nullptr;

void PlaceView(int clientWidth, int clientHeight) {
    if (!g_pView || !g_pView->m_hWnd)
        return;
    const int width = std::max(clientWidth - 2 * kMargin, 0);
    const int height = std::max(clientHeight - 2 * kMargin, 0);
    ::MoveWindow(g_pView->m_hWnd, kMargin, kMargin, width, height, TRUE);
    // The new width may wrap the labels differently; the paint that follows
    // at once lays the tree out again and corrects the scroll bar.
    g_pView->InvalidateRect(nullptr, TRUE);
    g_pView->UpdateWindow();
}

LRESULT HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        PlaceView(LOWORD(lParam), HIWORD(lParam));
        return 0;
    default:
        return ::DefWindowProcA(window, message, wParam, lParam);
    }
}

class CShowTreeApp : public CWinApp {
public:
    BOOL InitInstance() override {
        RegisterWickmereResources();
        WNDCLASSA windowClass{0, HostProc, kHostClass};
        ::RegisterClassA(&windowClass);

        const int clientWidth = kViewWidth + 2 * kMargin;
        const int clientHeight = kViewHeight + 2 * kMargin;
        HWND host = ::CreateWindowExA(0, kHostClass, "Wickmere tree view", WS_OVERLAPPEDWINDOW, 80, 80, clientWidth, clientHeight, nullptr,
                                      nullptr, nullptr, nullptr);
        if (!host)
            return FALSE;
        if (HICON icon = ::LoadIconA(AfxFindResourceHandle(MAKEINTRESOURCE(IDR_MAINFRAME), RT_GROUP_ICON), MAKEINTRESOURCE(IDR_MAINFRAME))) {
            ::SendMessageA(host, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
            ::SendMessageA(host, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
        }

        HWND placeholder = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, kMargin, kMargin, kViewWidth, kViewHeight, host,
                                             reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(IDC_TREE)), nullptr, nullptr);
        // The view measures its font when it is made, so it is made here,
        // once the toolkit is up, rather than with the application object.
        m_pView = new CBranchPane;
        if (!placeholder || !m_pView->SubclassWindow(placeholder)) {
            ::DestroyWindow(host);
            return FALSE;
        }
        g_pView = m_pView;
        LoadSampleContent(*m_pView);
        // The program ends when this window is destroyed.
        m_host.Attach(host);
        m_pMainWnd = &m_host;

        // The frame around the client area is the window system's; size the
        // window so that the client area is what the view needs.
        RECT client, outer;
        ::GetClientRect(host, &client);
        ::GetWindowRect(host, &outer);
        ::MoveWindow(host, outer.left, outer.top, (outer.right - outer.left) + clientWidth - client.right,
                     (outer.bottom - outer.top) + clientHeight - client.bottom, TRUE);
        ::ShowWindow(host, SW_SHOW);
        ::GetClientRect(host, &client);
        PlaceView(client.right, client.bottom);
        return TRUE;
    }

    int ExitInstance() override {
        g_pView = nullptr;
        m_pMainWnd = nullptr;
        m_host.Detach();
        delete m_pView;
        m_pView = nullptr;
        return CWinApp::ExitInstance();
    }

private:
    CWnd m_host;
    CBranchPane* m_pView = nullptr;
};

CShowTreeApp theApp;

}  // namespace
