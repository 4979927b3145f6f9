#pragma once
// The toolkit's own tree view as a peer for the benchmarks: the same tree of
// labels, word-wrapped, in a view of the same size, offscreen.

#include <memory>
#include <string>

class CTreeViewPeer {
public:
    // Each node: its label and the index of its parent in this order (-1 for
    // the top level); parents come before their children, and children of one
    // parent appear in display order.
    CTreeViewPeer(int width, int height);
    ~CTreeViewPeer();
    void Add(const std::string& label, int parent);
    // Expands every node and lays the view out once.
    void Show();
    // One repaint of the whole viewport, and one scroll step (one line down,
    // back to the middle at the end) with its repaint.
    void Repaint();
    void ScrollStep();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
