/*
 * Records the first application object so that it can be found globally, and supplies the default
 * start, run and exit steps and the dispatch of commands.
 */
#include "platform/app/WinApp.h"
#include "platform/app/system/MessageLoop.h"
#include "platform/window/Icon.h"
#include "platform/window/Wnd.h"

namespace {
CWinApp* g_app = nullptr;
}

CWinApp::CWinApp(LPCSTR appName) : m_pszAppName(appName), m_hInstance(AfxGetInstanceHandle()) {
    if (!g_app)
        g_app = this;
}

CWinApp::~CWinApp() {
    // A second object never took the slot, so its end must not clear the first one's registration.
    if (g_app == this)
        g_app = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run() {
    // Messages are processed until the last window closes or, when there is
    // a main window, until it is destroyed.
    detail::RunMessageLoop(m_pMainWnd != nullptr, m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr);
    return ExitInstance();
}

int CWinApp::ExitInstance() { return 0; }

BOOL CWinApp::Enable3dControls() { return TRUE; }

void CWinApp::OnHelp() {}

BOOL CWinApp::OnCmdMsg(UINT id) {
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        // Rows are tried in order up to the one with a null pfn, so a derived table's row hides
        // its base's row for the same id.
        for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->pfn; ++entry) {
            if (entry->nMessage == WM_COMMAND && entry->nID == id) {
                entry->pfn(this, WPARAM(id), 0);
                return TRUE;
            }
        }
    }
    return FALSE;
}

const AFX_MSGMAP* CWinApp::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP* CWinApp::GetThisMessageMap() {
    // Only the end row: the walk passes straight on to CCmdTarget's table, whose null base ends
    // it.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, nullptr}};
    static const AFX_MSGMAP map = {&CCmdTarget::GetThisMessageMap, entries};
    return &map;
}

CWinApp* AfxGetApp() { return g_app; }
