#pragma once
// CNodeRect: the rectangle a node occupied in the last paint, read and
// written like a RECT.

#include "platform/base/Rect.h"

#include <cstddef>
#include <cstdint>

class CBranchLayout;

// A paint does not write the rectangles of the nodes it lays out: the view
// keeps each node's place in its layout, and the rectangle is worked out from
// that place and the scroll position of the paint when it is read, so that a
// scroll step or a repaint costs nothing per node. Whatever is assigned
// (by a caller or by a layout pass) is kept until the next paint. The four
// coordinates read as LONGs and the address of the whole is a RECT pointer.
// Everything the rectangle compares with belongs to its own view, found
// through the node's top node: one view's paints and writes leave the
// rectangles and the hit test of another view alone.
class CNodeRect {
public:
    template <int I>
    class Coord {
    public:
        Coord() = default;
        Coord(const Coord&) = delete;
        operator LONG() const { return Owner().Values()[I]; }
        Coord& operator=(LONG value) {
            Owner().SetOne(I, value);
            return *this;
        }
        Coord& operator=(const Coord& other) { return *this = LONG(other); }

    private:
        friend class CNodeRect;
        const CNodeRect& Owner() const { return *reinterpret_cast<const CNodeRect*>(reinterpret_cast<const char*>(this) - I * sizeof(Coord)); }
        CNodeRect& Owner() { return *reinterpret_cast<CNodeRect*>(reinterpret_cast<char*>(this) - I * sizeof(Coord)); }
        mutable LONG m_value = 0;
    };

    CNodeRect() = default;
    CNodeRect(const CNodeRect&) = delete;
    CNodeRect& operator=(const RECT& r);
    CNodeRect& operator=(const CNodeRect& r) { return *this = CRect(r); }

    operator CRect() const {
        const LONG* v = Values();
        return CRect(v[0], v[1], v[2], v[3]);
    }
    // The current values, open to writing through the pointer. The view
    // remembers what they were, so that only a write through it changes
    // what the view's hit test may take for granted.
    LPRECT operator&();
    LPCRECT operator&() const {
        Values();
        return reinterpret_cast<LPCRECT>(&left.m_value);
    }

    int Width() const { return CRect(*this).Width(); }
    int Height() const { return CRect(*this).Height(); }
    CSize Size() const { return CRect(*this).Size(); }
    CPoint TopLeft() const { return CRect(*this).TopLeft(); }
    CPoint BottomRight() const { return CRect(*this).BottomRight(); }
    BOOL IsRectEmpty() const { return CRect(*this).IsRectEmpty(); }
    BOOL IsRectNull() const { return CRect(*this).IsRectNull(); }
    BOOL PtInRect(POINT p) const { return CRect(*this).PtInRect(p); }
    bool operator==(const RECT& r) const { return CRect(*this) == r; }
    // Preferred to CRect's own comparison, reversed or not, for a CRect.
    bool operator==(const CRect& r) const { return CRect(*this) == r; }

    Coord<0> left;
    Coord<1> top;
    Coord<2> right;
    Coord<3> bottom;
    // The paint of the node's view that the values are current for, kept by
    // the view (public only because every member of a standard-layout class
    // shares one access).
    mutable std::uint32_t m_uStamp = 0;

private:
    friend class CBranchLayout;
    friend class CBranchPane;

    // Values that stay what callers read until the view's next paint, put
    // there by the view itself: no caller wrote them.
    void Store(const RECT& r, std::uint32_t stamp) {
        left.m_value = r.left;
        top.m_value = r.top;
        right.m_value = r.right;
        bottom.m_value = r.bottom;
        m_uStamp = stamp;
    }
    const LONG* StoredValues() const { return &left.m_value; }
    // Stamps that name no paint: values that stand as they are (a full
    // pass's, or a node's that was never laid out), and values of a node laid
    // out since, to be read from the layout.
    static constexpr std::uint32_t kStanding = 0;
    static constexpr std::uint32_t kLaidOutSince = 1;
    // The layout of the node's view; null for a node outside any view.
    CBranchLayout* Layout() const;
    // The values, first brought up to the last paint of the node's view when
    // they were made current before it.
    const LONG* Values() const;
    void SetOne(int index, LONG value) {
        LONG v[4];
        const LONG* current = Values();
        for (int i = 0; i < 4; ++i)
            v[i] = current[i];
        v[index] = value;
        *this = CRect(v[0], v[1], v[2], v[3]);
    }
};

// A coordinate finds its rectangle by its index: the four lie side by side
// from the rectangle's start.
static_assert(sizeof(CNodeRect::Coord<0>) == sizeof(LONG));
static_assert(offsetof(CNodeRect, left) == 0 && offsetof(CNodeRect, top) == sizeof(LONG) && offsetof(CNodeRect, right) == 2 * sizeof(LONG) &&
              offsetof(CNodeRect, bottom) == 3 * sizeof(LONG));
