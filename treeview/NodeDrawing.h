#pragma once
// Drawing one node of the tree view: the lines of its label and its
// connector. The full passes and the kept layout both draw through these,
// so that they differ only in which nodes they visit.

#include "platform/gdi/DC.h"

class CLineWrapper;

namespace nodedrawing {

// Where a node's label goes: the left and right edges of its lines, the top
// of its first line and the height of each, and the row where the view ends.
struct LabelPlace {
    long long left;
    long long right;
    long long top;
    long long lineHeight;
    long long viewBottom;
};

// Draws the lines of the label that meet the view (rows 0 to viewBottom),
// in `colour`, which is set only while a line is drawn. With countAll the
// lines below the view are counted too; otherwise counting ends there.
// Returns the lines counted. The wrapper measures with the surface's font.
long long DrawLabelLines(CDC* pDC, CLineWrapper& wrapper, const char* text, int length, COLORREF colour, const LabelPlace& place,
                         bool countAll);

// A node's connector: the segments from its parent's marker column to the
// middle of its first line, when it has a parent, and its square marker,
// hollow when it has no children. `node` and `parent` are the rectangles
// the layout gives the labels.
void DrawConnector(CDC* pDC, const CRect& node, const CRect* parent, bool hasChildren, int indent, int lineHeight, COLORREF line);

}  // namespace nodedrawing
