#pragma once
// CWickmereApp: the application object. It runs the main dialog modally
// and ends the program when the dialog closes.

#include "platform/app/WinApp.h"

class CWickmereApp : public CWinApp {
public:
    CWickmereApp();

    // Runs the main dialog; returns FALSE so that the program ends.
    BOOL InitInstance() override;

    DECLARE_MESSAGE_MAP()
};
