#include "platform/window/PaintDC.h"

#include "platform/window/Wnd.h"

CPaintDC::CPaintDC(CWnd* window) : m_hWnd(window ? window->m_hWnd : nullptr) {
    HDC dc = BeginPaint(m_hWnd, &m_ps);
    if (dc) Attach(dc);
}

CPaintDC::~CPaintDC() {
    // The context belongs to the paint; EndPaint releases it.
    Detach();
    EndPaint(m_hWnd, &m_ps);
}
