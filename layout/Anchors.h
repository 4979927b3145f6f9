#pragma once
// Anchors and layout entries of the anchored dialog.
//
// An anchor is a CSize of two percentages: cx of the client area's width,
// cy of its height. It names the point at that fraction of the client area.
// ANCHOR_NONE is not a point: given as the second anchor of a registration
// it stands for the first one, so the child keeps its size.

#include "platform/base/Size.h"
#include "platform/base/WinTypes.h"

inline const CSize ANCHOR_NONE(-1, -1);
inline const CSize ANCHOR_TOP_LEFT(0, 0);
inline const CSize ANCHOR_TOP_CENTER(50, 0);
inline const CSize ANCHOR_TOP_RIGHT(100, 0);
inline const CSize ANCHOR_MIDDLE_LEFT(0, 50);
inline const CSize ANCHOR_MIDDLE_CENTER(50, 50);
inline const CSize ANCHOR_MIDDLE_RIGHT(100, 50);
inline const CSize ANCHOR_BOTTOM_LEFT(0, 100);
inline const CSize ANCHOR_BOTTOM_CENTER(50, 100);
inline const CSize ANCHOR_BOTTOM_RIGHT(100, 100);

// One registered child. Each corner keeps a fixed pixel offset from the
// point its anchor names. A default-constructed entry is all zero; entries
// are plain values.
struct LayoutEntry {
    HWND hwndChild = nullptr;
    BOOL bTrackHScroll = FALSE;  // a list box: its horizontal scroll decides bRepaint
    BOOL bRepaint = FALSE;       // invalidated and repainted after every arrangement
    CSize anchorTopLeft;
    CSize offsetTopLeft;
    CSize anchorBottomRight;
    CSize offsetBottomRight;
};
