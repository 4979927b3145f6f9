#pragma once
#include "platform/window/Wnd.h"

// A static control ("STATIC" class). Its own procedure paints its text or
// icon (SS_ICON: the icon its text names) and answers WM_NCHITTEST with
// HTTRANSPARENT, so that the mouse reaches the window underneath.
class CStatic : public CWnd {
public:
    BOOL Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id);
};
