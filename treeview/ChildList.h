#pragma once
// The kept layout's list of a node's children: their places in display
// order, counted in rows and in shown nodes.

class CTreeNode;

// The children of a laid-out node, in display order, each with the offset of
// its top from the top of the first child. A child's height (its own lines
// and those of its shown descendants) is the distance to the next offset, or
// to the total for the last one. An entry without a node stands for a child
// deleted since the last paint and keeps its height until then, so that the
// places of its siblings stay those of the last paint. The entries count the
// shown nodes as they count heights, so that a shown node is found by its
// position in display order as it is by its row.
struct CChildEntry {
    CTreeNode* node;
    long long top;
    long long before;  // shown nodes in the subtrees of the children before this one
};

struct CChildList {
    long long total;
    long long totalShown;  // shown nodes in the subtrees of all the children
    int size;
    int capacity;
    CChildEntry* Entries() { return reinterpret_cast<CChildEntry*>(this + 1); }
    const CChildEntry* Entries() const { return reinterpret_cast<const CChildEntry*>(this + 1); }
    long long End(int i) const { return i + 1 < size ? Entries()[i + 1].top : total; }
    long long ShownEnd(int i) const { return i + 1 < size ? Entries()[i + 1].before : totalShown; }
};

// A list with room for `capacity` entries (at least one) and none in it.
CChildList* AllocChildList(int capacity);
// Puts an entry in at index `at`, moving the later ones up; the list moves
// to more room when it is full, and the list to use is returned.
CChildList* InsertChildEntry(CChildList* list, int at, CChildEntry entry);
// Index of the node in the list, or -1.
int IndexInChildList(const CChildList* list, const CTreeNode* node, int hint);
void FreeChildList(CChildList* pList);
