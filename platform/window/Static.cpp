/*
 * Creates a static control's window, turning the edges of a rectangle into position and size.
 */
#include "platform/window/Static.h"

BOOL CStatic::Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateEx(0, "STATIC", text, style | WS_CHILD, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                    parent ? parent->m_hWnd : nullptr, id);
}
