#pragma once
// The arithmetic of the anchored dialog, free of any window: the dialog
// gathers the values the window system gives (class name, style, client
// size, child rectangles, scroll limit and position) and applies what these
// functions compute. All of it is integer arithmetic: a product of a size
// and a percentage is formed first and then divided by 100, truncating
// toward zero, so that offsets taken at registration and the rectangles
// rebuilt at arrangement cancel exactly.

#include "layout/Anchors.h"
#include "platform/base/Rect.h"

#include <string>

class CAnchorLayout {
public:
    // The length of the class-name buffer the dialog reads into.
    static constexpr int kClassNameLength = 260;

    // What registering a child decides from its class and style.
    struct ChildTraits {
        BOOL bTrackHScroll = FALSE;
        BOOL bRepaint = FALSE;
        BOOL bStyleChanged = FALSE;  // write `style` back to the child
        DWORD style = 0;             // the child's style, with any addition
    };

    // The class name as it is compared: upper-cased (ASCII letters).
    static std::string UpperClassName(const char* className);
    // Class rules, on exact matches of the upper-cased whole name: a BUTTON
    // of any type with one of its three lowest style bits set gains
    // WS_CLIPSIBLINGS; a LISTBOX tracks its horizontal scroll; a STATIC of
    // type SS_LEFT, SS_CENTER or SS_RIGHT, or with SS_CENTERIMAGE, is
    // repainted after each arrangement.
    static ChildTraits ClassifyChild(const char* className, DWORD style);

    // extent * percent / 100, truncated toward zero.
    static int AnchorPoint(int extent, int percent);

    // The entry for a child whose outer rectangle, in the dialog's client
    // coordinates, is `childRect` in a client area of clientWidth by
    // clientHeight. ANCHOR_NONE as anchorBR means anchorTL.
    static LayoutEntry MakeEntry(HWND child, const ChildTraits& traits, CSize anchorTL, CSize anchorBR,
                                 int clientWidth, int clientHeight, const RECT& childRect);

    // Where the entry's child belongs in a client area of the given size.
    // Rectangles with negative width or height (an empty client area) are
    // returned as they come.
    static CRect ArrangedRect(const LayoutEntry& entry, int clientWidth, int clientHeight);

    static bool SameRect(const RECT& a, const RECT& b);

    // A list box that widened by newWidth - oldWidth pixels must be
    // repainted when it can scroll sideways (limit > 0) and its position
    // lies beyond what the wider box still scrolls to.
    static BOOL ListBoxNeedsRepaint(int oldWidth, int newWidth, int scrollLimit, int scrollPos);

    // One move of a deferred batch.
    struct Move {
        int x = 0;
        int y = 0;
        int cx = 0;
        int cy = 0;
        UINT flags = 0;
    };
    // SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER, plus SWP_NOMOVE when
    // the top-left corner stays and SWP_NOSIZE when the size stays.
    static Move MoveFor(const RECT& newRect, const RECT& oldRect);

    // The grip square in the lower-right corner of the client rectangle.
    static CRect GripRect(const RECT& client, CSize gripSize);
    // A client point answers as the grip when it lies in the grip rectangle
    // (left and top edges inside, right and bottom outside) and neither of
    // its coordinates is negative.
    static bool InGrip(const RECT& grip, POINT clientPoint);
};
