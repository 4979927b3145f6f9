#pragma once
#include "platform/window/Wnd.h"

// A button ("BUTTON" class), backed by a toolkit push button. A click sends
// WM_COMMAND to the parent with the button's id in the low word and
// BN_CLICKED in the high word, the button's handle in lParam.
class CButton : public CWnd {
public:
    BOOL Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    UINT GetButtonStyle() const;
    void SetButtonStyle(UINT style, BOOL redraw = TRUE);
};
