#pragma once
// CWinApp: the application object. A program defines exactly one, as a
// static object; the platform's main creates the toolkit, runs InitInstance
// and, when that returns FALSE, ends the program with exit code 0. When it
// returns TRUE, Run processes messages until the main window is gone and the
// exit code is that of ExitInstance.
//
// The application has a message table of its own for commands (WM_COMMAND
// rows only); OnCmdMsg dispatches one through it.

#include "platform/base/MessageMap.h"

class CWnd;

class CWinApp : public CCmdTarget {
public:
    // The name is kept as given (nullptr: none); it is not shown anywhere.
    explicit CWinApp(LPCSTR appName = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance();
    virtual int Run();
    virtual int ExitInstance();

    // Kept for the class library's shape: controls look three-dimensional
    // already. Returns TRUE and changes nothing.
    BOOL Enable3dControls();

    // Runs the command `id` through the application's message table: TRUE
    // when a row handled it.
    BOOL OnCmdMsg(UINT id);

    // The help command (ID_HELP, 0xE146, in a derived table): there is no
    // help file, so it does nothing.
    void OnHelp();

    CWnd* m_pMainWnd = nullptr;
    LPCSTR m_pszAppName = nullptr;
    HINSTANCE m_hInstance = nullptr;

protected:
    const AFX_MSGMAP* GetMessageMap() const override;
    static const AFX_MSGMAP* GetThisMessageMap();
};

// The program's application object (the first one constructed and still
// alive), or nullptr.
CWinApp* AfxGetApp();
