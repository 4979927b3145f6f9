#pragma once
// The toolkit's own tree view as a peer for the benchmarks: the same tree of
// labels, word-wrapped, in a view of the same size, offscreen. Rows take the
// height of their wrapped labels, as an application would set the view up:
// an item delegate gives each row the height its label takes at the width
// the row leaves it.

#include "platform/base/WinTypes.h"

#include <memory>
#include <string>

class CTreeViewPeer {
public:
    // How the view scrolls: by whole rows (the toolkit's default) or by pixels.
    enum class Scrolling { PerItem, PerPixel };

    // Each node: its label and the index of its parent in this order (-1 for
    // the top level); parents come before their children, and children of one
    // parent appear in display order.
    CTreeViewPeer(int width, int height, Scrolling scrolling = Scrolling::PerItem);
    ~CTreeViewPeer();
    void Add(const std::string& label, int parent);
    // Expands every node, lays the view out and scrolls it to the middle.
    void Show();
    // One repaint of the whole viewport, and one scroll step (the bar's
    // single step down, back to the middle at the end) with its repaint.
    void Repaint();
    void ScrollStep();

    // Input as a user gives it, each followed by the paints it asks for.
    // The current row becomes the one at `fraction` of the viewport's height
    // (0.5: the middle; near 1: the last that shows).
    void SetCurrentAt(double fraction);
    bool CurrentHasChildren() const;
    void Key(UINT virtualKey);
    void Wheel(int angleDelta);
    // A click on the current row's expand marker, which opens or closes it.
    void ClickMarker();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
