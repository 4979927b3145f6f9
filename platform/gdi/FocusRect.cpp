/*
 * Passes the rectangle on unchanged, null included, to draw on m_hDC.
 */
#include "platform/gdi/DC.h"

void CDC::DrawFocusRect(LPCRECT rect) {
    ::DrawFocusRect(m_hDC, rect);
}
