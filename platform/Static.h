#pragma once
#include "platform/Wnd.h"

// A static control ("STATIC" class). Its own procedure paints its text or
// icon and answers WM_NCHITTEST with HTTRANSPARENT unless SS_NOTIFY is set.
class CStatic : public CWnd {
public:
    BOOL Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id);
};
