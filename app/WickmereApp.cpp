#include "app/WickmereApp.h"

#include "app/Resource.h"
#include "app/Resources.h"
#include "app/WickmereDlg.h"

BEGIN_MESSAGE_MAP(CWickmereApp, CWinApp)
    ON_COMMAND(ID_HELP, CWinApp::OnHelp)
END_MESSAGE_MAP()

// The resources are in place before anything runs, as a module's resources
// would be.
CWickmereApp::CWickmereApp() { RegisterWickmereResources(); }

BOOL CWickmereApp::InitInstance() {
    Enable3dControls();

    CWickmereDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    // The pointer must not outlive the dialog it points to.
    m_pMainWnd = nullptr;

    // The dialog has closed: end the program instead of running a message
    // loop.
    return FALSE;
}

// The one application object.
CWickmereApp theApp;
