#pragma once
// CNodePool: blocks of nodes handed out in the order they are asked for, for
// the nodes whose labels the layout counts from their noted words. A layout
// walk reads such a node and not its label, and nodes kept beside one another
// stay in the cache together, where nodes among their labels would take
// twice the room. A block goes back to the heap when its last node does.

#include <cstddef>

class CNodePool {
public:
    // Room for one node of `size` bytes, always sizeof(CTreeNode).
    static void* Allocate(std::size_t size);
    // Gives back a node's room that Allocate gave.
    static void Release(void* node);
};
