#pragma once
#include "platform/gdi/DC.h"
#include "platform/window/Window.h"

class CWnd;

// Begins painting a window (validating its update region) and ends it when
// destroyed.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* window);
    ~CPaintDC() override;
    PAINTSTRUCT m_ps{};

protected:
    HWND m_hWnd = nullptr;
};
