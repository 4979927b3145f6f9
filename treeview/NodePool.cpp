#include "treeview/NodePool.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include <sanitizer/asan_interface.h>

namespace {

// A slab is aligned to its size, so that a node finds its slab from its own
// address. Its header takes the first node's place.
constexpr std::size_t kSlabBytes = std::size_t{64} << 10;
constexpr std::size_t kNodesPerSlab = kSlabBytes / CNodePool::kNodeBytes - 1;

struct FreeNode {
    FreeNode* next;
};

}  // namespace

struct CNodePool::Slab {
    Slab* prev = nullptr;  // in the list of slabs with free room
    Slab* next = nullptr;
    FreeNode* freeNodes = nullptr;  // released nodes, reused before untouched ones
    std::size_t used = 0;           // nodes handed out from the start, live or released since
    std::size_t live = 0;
    bool listed = false;
    void* Node(std::size_t i) { return reinterpret_cast<unsigned char*>(this) + (i + 1) * kNodeBytes; }
};

// A slab whose nodes are all released goes back to the heap, but the current
// one, so that making and deleting one node after another keeps one slab.
CNodePool::Slab* CNodePool::s_current = nullptr;
CNodePool::Slab* CNodePool::s_partial = nullptr;
// Made on the first slab and never destroyed, so that a node deleted while
// the program's statics are torn down still finds whether a slab holds it.
std::vector<std::uintptr_t>* CNodePool::s_all = nullptr;

CNodePool::Slab* CNodePool::NewSlab() {
    static_assert(sizeof(Slab) <= kNodeBytes);
    void* memory = std::aligned_alloc(kSlabBytes, kSlabBytes);
    if (!memory)
        throw std::bad_alloc();
    const auto address = reinterpret_cast<std::uintptr_t>(memory);
    try {
        if (!s_all)
            s_all = new std::vector<std::uintptr_t>;
        s_all->insert(std::lower_bound(s_all->begin(), s_all->end(), address), address);
    } catch (...) {
        std::free(memory);
        throw;
    }
    Slab* slab = new (memory) Slab;
    // Under the address sanitizer a node's room is out of bounds while no
    // node holds it, as it would be on the heap.
    ASAN_POISON_MEMORY_REGION(slab->Node(0), kNodesPerSlab * kNodeBytes);
    return slab;
}

void CNodePool::FreeSlab(Slab* slab) {
    const auto address = reinterpret_cast<std::uintptr_t>(slab);
    s_all->erase(std::lower_bound(s_all->begin(), s_all->end(), address));
    ASAN_UNPOISON_MEMORY_REGION(slab->Node(0), kNodesPerSlab * kNodeBytes);
    slab->~Slab();
    std::free(slab);
}

void CNodePool::Unlink(Slab* slab) {
    if (slab->prev)
        slab->prev->next = slab->next;
    else
        s_partial = slab->next;
    if (slab->next)
        slab->next->prev = slab->prev;
    slab->prev = slab->next = nullptr;
    slab->listed = false;
}

void CNodePool::PushPartial(Slab* slab) {
    slab->prev = nullptr;
    slab->next = s_partial;
    if (s_partial)
        s_partial->prev = slab;
    s_partial = slab;
    slab->listed = true;
}

void* CNodePool::Allocate() {
    Slab* slab = s_current;
    if (!slab || (!slab->freeNodes && slab->used == kNodesPerSlab)) {
        if (s_partial) {
            slab = s_partial;
            Unlink(slab);
        } else {
            slab = NewSlab();
        }
        s_current = slab;
    }
    ++slab->live;
    void* node = slab->freeNodes;
    if (node) {
        ASAN_UNPOISON_MEMORY_REGION(node, kNodeBytes);
        slab->freeNodes = slab->freeNodes->next;
    } else {
        node = slab->Node(slab->used++);
        ASAN_UNPOISON_MEMORY_REGION(node, kNodeBytes);
    }
    return node;
}

bool CNodePool::Release(void* p) {
    const auto base = reinterpret_cast<std::uintptr_t>(p) & ~std::uintptr_t{kSlabBytes - 1};
    // A tree without such nodes has no slab to look through.
    if (!s_all || s_all->empty() || base < s_all->front() || base > s_all->back() || !std::binary_search(s_all->begin(), s_all->end(), base))
        return false;
    Slab* slab = reinterpret_cast<Slab*>(base);
    slab->freeNodes = new (p) FreeNode{slab->freeNodes};
    ASAN_POISON_MEMORY_REGION(p, kNodeBytes);
    --slab->live;
    if (slab == s_current)
        return true;
    if (slab->live == 0) {
        if (slab->listed)
            Unlink(slab);
        FreeSlab(slab);
    } else if (!slab->listed) {
        PushPartial(slab);
    }
    return true;
}
