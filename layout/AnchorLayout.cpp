/*
 * Computes the rectangles, move flags and style traits for anchored children from its arguments
 * alone, without calling any window. MakeEntry stores each corner as a pixel offset from a
 * percentage point of the client area, and ArrangedRect adds that offset back at another size.
 * Both go through AnchorPoint, so an unchanged client size gives back exactly the rectangle that
 * was registered.
 */
#include "layout/AnchorLayout.h"

#include "platform/base/Messages.h"

#include <cstring>

std::string CAnchorLayout::UpperClassName(const char* className) {
    std::string name;
    if (className == nullptr)
        return name;
    // The platform's class names are ASCII; the buffer the dialog reads
    // into bounds them.
    std::size_t length = strnlen(className, kClassNameLength);
    name.assign(className, length);
    for (char& ch : name) {
        if (ch >= 'a' && ch <= 'z')
            ch = char(ch - 'a' + 'A');
    }
    return name;
}

CAnchorLayout::ChildTraits CAnchorLayout::ClassifyChild(const char* className, DWORD style) {
    ChildTraits traits;
    traits.style = style;
    // A null class name becomes an empty string, which matches none of the classes below and
    // leaves the style as it was.
    std::string name = UpperClassName(className);
    // The mask is zero for BS_PUSHBUTTON (0) and BS_USERBUTTON (8) only. A default push button (1)
    // and a group box (7) both get the clipping style.
    if (name == "BUTTON" && (style & 7) != 0) {
        // Every button type except push and user buttons draws parts of
        // itself that overlap its neighbours while the dialog moves them.
        traits.style = style | WS_CLIPSIBLINGS;
        traits.bStyleChanged = TRUE;
    }
    // Only marks the list box for tracking; whether it repaints is decided at each arrangement by
    // ListBoxNeedsRepaint.
    traits.bTrackHScroll = name == "LISTBOX" ? TRUE : FALSE;
    if (name == "STATIC") {
        // SS_CENTERIMAGE lies outside the type mask, so it needs a test of its own.
        DWORD type = style & SS_TYPEMASK;
        if (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || (style & SS_CENTERIMAGE) != 0)
            traits.bRepaint = TRUE;
    }
    return traits;
}

int CAnchorLayout::AnchorPoint(int extent, int percent) {
    // The product in 64 bits cannot overflow; C++ division truncates toward
    // zero, which is what the offsets rely on.
    return int((long long)extent * percent / 100);
}

LayoutEntry CAnchorLayout::MakeEntry(HWND child, const ChildTraits& traits, CSize anchorTL, CSize anchorBR,
                                     int clientWidth, int clientHeight, const RECT& childRect) {
    // With both corners tied to the same point they shift by the same amount, which keeps width
    // and height constant.
    if (anchorBR == ANCHOR_NONE)
        anchorBR = anchorTL;
    LayoutEntry entry;
    entry.hwndChild = child;
    entry.bTrackHScroll = traits.bTrackHScroll;
    entry.bRepaint = traits.bRepaint;
    entry.anchorTopLeft = anchorTL;
    // For example, in a client 300 wide, a child from 200 to 290 with anchors 50 and 100 gets the
    // offsets 200 - 150 = 50 and 290 - 300 = -10. At width 401 ArrangedRect gives 200 + 50 = 250
    // and 401 - 10 = 391, the half of 401 being truncated to 200.
    entry.offsetTopLeft = CSize(childRect.left - AnchorPoint(clientWidth, anchorTL.cx),
                                childRect.top - AnchorPoint(clientHeight, anchorTL.cy));
    entry.anchorBottomRight = anchorBR;
    entry.offsetBottomRight = CSize(childRect.right - AnchorPoint(clientWidth, anchorBR.cx),
                                    childRect.bottom - AnchorPoint(clientHeight, anchorBR.cy));
    return entry;
}

CRect CAnchorLayout::ArrangedRect(const LayoutEntry& entry, int clientWidth, int clientHeight) {
    return CRect(entry.offsetTopLeft.cx + AnchorPoint(clientWidth, entry.anchorTopLeft.cx),
                 entry.offsetTopLeft.cy + AnchorPoint(clientHeight, entry.anchorTopLeft.cy),
                 entry.offsetBottomRight.cx + AnchorPoint(clientWidth, entry.anchorBottomRight.cx),
                 entry.offsetBottomRight.cy + AnchorPoint(clientHeight, entry.anchorBottomRight.cy));
}

bool CAnchorLayout::SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A wider box has less left to scroll, so a position near the end no longer fits and the content
// shifts. With limit 100 and position 95, widening by 10 gives 95 > 90 and a repaint; narrowing by
// 10 gives 95 > 110 and none. A limit of zero never asks for one.
BOOL CAnchorLayout::ListBoxNeedsRepaint(int oldWidth, int newWidth, int scrollLimit, int scrollPos) {
    long long widened = (long long)newWidth - oldWidth;
    return scrollLimit > 0 && scrollPos > scrollLimit - widened ? TRUE : FALSE;
}

CAnchorLayout::Move CAnchorLayout::MoveFor(const RECT& newRect, const RECT& oldRect) {
    Move move;
    move.x = newRect.left;
    move.y = newRect.top;
    move.cx = newRect.right - newRect.left;
    move.cy = newRect.bottom - newRect.top;
    // SWP_NOZORDER makes the insert-after window ignored, which is why the dialog can pass null
    // for it.
    move.flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
    if (newRect.left == oldRect.left && newRect.top == oldRect.top)
        move.flags |= SWP_NOMOVE;
    if (move.cx == oldRect.right - oldRect.left && move.cy == oldRect.bottom - oldRect.top)
        move.flags |= SWP_NOSIZE;
    return move;
}

CRect CAnchorLayout::GripRect(const RECT& client, CSize gripSize) {
    return CRect(client.right - gripSize.cx, client.bottom - gripSize.cy, client.right, client.bottom);
}

bool CAnchorLayout::InGrip(const RECT& grip, POINT clientPoint) {
    // In a client smaller than the grip, the grip's left or top is negative: width 10 and grip 17
    // give -7. A point at -3 would then match although it lies outside the client area.
    if (clientPoint.x < 0 || clientPoint.y < 0)
        return false;
    // Right and bottom edges are exclusive, as usual for a RECT.
    return clientPoint.x >= grip.left && clientPoint.x < grip.right && clientPoint.y >= grip.top &&
           clientPoint.y < grip.bottom;
}
