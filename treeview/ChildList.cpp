// Making, growing and searching the kept layout's lists of children.

#include "treeview/ChildList.h"

#include <algorithm>
#include <cstring>
#include <new>

CChildList* AllocChildList(int capacity) {
    void* memory = ::operator new(sizeof(CChildList) + sizeof(CChildEntry) * std::size_t(std::max(capacity, 1)));
    CChildList* list = static_cast<CChildList*>(memory);
    list->total = 0;
    list->totalShown = 0;
    list->size = 0;
    list->capacity = std::max(capacity, 1);
    return list;
}

// Makes room for one entry at index `at`, moving the later ones up.
CChildList* InsertChildEntry(CChildList* list, int at, CChildEntry entry) {
    if (list->size == list->capacity) {
        CChildList* grown = AllocChildList(list->capacity * 2);
        grown->total = list->total;
        grown->totalShown = list->totalShown;
        grown->size = list->size;
        std::memcpy(grown->Entries(), list->Entries(), sizeof(CChildEntry) * std::size_t(list->size));
        FreeChildList(list);
        list = grown;
    }
    CChildEntry* e = list->Entries();
    std::memmove(e + at + 1, e + at, sizeof(CChildEntry) * std::size_t(list->size - at));
    e[at] = entry;
    ++list->size;
    return list;
}

// Index of the node in the list, or -1. Looks where the node was last put,
// then from both ends at once, so that appending and deleting near either
// end stay cheap in a long list.
int IndexInChildList(const CChildList* list, const CTreeNode* node, int hint) {
    const CChildEntry* e = list->Entries();
    if (hint >= 0 && hint < list->size && e[hint].node == node)
        return hint;
    for (int low = 0, high = list->size - 1; low <= high; ++low, --high) {
        if (e[low].node == node)
            return low;
        if (e[high].node == node)
            return high;
    }
    return -1;
}

// The lists are single blocks from operator new, so freeing needs nothing of
// their layout.
void FreeChildList(CChildList* pList) { ::operator delete(pList); }
