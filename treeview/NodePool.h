#pragma once
// CNodePool: slabs of nodes side by side. A layout walks every shown node one
// after the other; where it reads nothing of a node but the node itself, as
// for a label it counts from its length, nodes in a slab let it read memory
// in runs, where nodes from the general heap would each lie between their
// labels and whatever was made with them, one scattered line at a time.

#include <cstddef>
#include <cstdint>
#include <vector>

class CNodePool {
public:
    // Room for one node of at most kNodeBytes, given back by Release. Nodes
    // are made and deleted on the thread that runs the windows.
    static void* Allocate();
    // Gives the node's room back and returns true, or returns false for room
    // that no slab holds.
    static bool Release(void* p);

    // The slabs held now, each of which holds a node or is the current one.
    static std::size_t Slabs() { return s_all ? s_all->size() : 0; }

    // The room each node takes, a whole number of cache lines.
    static constexpr std::size_t kNodeBytes = 128;

private:
    struct Slab;
    static Slab* NewSlab();
    static void FreeSlab(Slab* slab);
    static void Unlink(Slab* slab);
    static void PushPartial(Slab* slab);

    static Slab* s_current;                    // where new nodes come from
    static Slab* s_partial;                    // the other slabs with free room
    static std::vector<std::uintptr_t>* s_all;  // the address of every slab, in order
};
