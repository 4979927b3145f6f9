// One node's label lines and connector, as every pass draws them.

#include "treeview/NodeDrawing.h"

#include "treeview/LayoutMath.h"
#include "treeview/LineWrapper.h"

namespace nodedrawing {

using layoutmath::Saturate;
using layoutmath::WideRect;

long long DrawLabelLines(CDC* pDC, CLineWrapper& wrapper, const char* text, int length, COLORREF colour, const LabelPlace& place,
                         bool countAll) {
    wrapper.SetText(text, length);
    const int available = Saturate(place.right - place.left);
    bool colourSet = false;
    COLORREF kept = 0;
    long long lines = 0;
    long long lineTop = place.top;
    for (int start = 0; start < length && (countAll || lineTop < place.viewBottom); ++lines) {
        const int count = wrapper.LineLength(start, available);
        const long long lineBottom = lineTop + place.lineHeight;
        if (lineBottom > 0 && lineTop < place.viewBottom) {
            if (!colourSet) {
                kept = pDC->SetTextColor(colour);
                colourSet = true;
            }
            CRect line = WideRect{place.left, lineTop, place.right, lineBottom}.Saturated();
            pDC->DrawText(text + start, count, &line, DT_SINGLELINE | DT_VCENTER);
        }
        start += count;
        lineTop = lineBottom;
    }
    if (colourSet)
        pDC->SetTextColor(kept);
    return lines;
}

void DrawConnector(CDC* pDC, const CRect& node, const CRect* parent, bool hasChildren, int indent, int lineHeight, COLORREF line) {
    // The arithmetic is done wide and brought back into range, so that a node
    // far outside the view (the surface clips it anyway) cannot overflow.
    const long long joint = (long long)node.top + lineHeight / 2;  // middle row of the first line
    const long long stem = (long long)node.left - indent - 6;      // middle column of the parent's marker
    if (parent) {
        pDC->FillSolidRect(Saturate(stem), Saturate(joint), indent, 1, line);
        // A negative height covers the rows above: from the parent's joint
        // row down to just above this node's.
        pDC->FillSolidRect(Saturate(stem), Saturate(joint), 1, Saturate(-((long long)node.top - parent->top)), line);
    }
    pDC->FillSolidRect(Saturate(stem + indent - 2), Saturate(joint - 2), 5, 5, line);
    if (!hasChildren)
        pDC->FillSolidRect(Saturate(stem + indent - 1), Saturate(joint - 1), 3, 3, RGB(255, 255, 255));
}

}  // namespace nodedrawing
