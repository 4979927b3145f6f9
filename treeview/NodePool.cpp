#include "treeview/NodePool.h"

#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

// Blocks are aligned to their size, so that a node finds its block from its
// address.
constexpr std::size_t kBlockBytes = std::size_t(1) << 16;

struct Block {
    Block* previous;  // among the blocks with room
    Block* next;
    void* free;       // nodes given back, each holding the next
    int live;
    int made;      // nodes handed out at the end so far
    int capacity;
    bool hasRoom;
    char* First() { return reinterpret_cast<char*>(this) + ((sizeof(Block) + 63) & ~std::size_t(63)); }
};

// The blocks with room, the one last given back to first.
Block* g_withRoom = nullptr;

void Unlink(Block* block) {
    if (block->previous)
        block->previous->next = block->next;
    else
        g_withRoom = block->next;
    if (block->next)
        block->next->previous = block->previous;
    block->previous = block->next = nullptr;
    block->hasRoom = false;
}

void LinkFirst(Block* block) {
    block->previous = nullptr;
    block->next = g_withRoom;
    if (g_withRoom)
        g_withRoom->previous = block;
    g_withRoom = block;
    block->hasRoom = true;
}

}  // namespace

void* CNodePool::Allocate(std::size_t size) {
    Block* block = g_withRoom;
    if (!block) {
        void* room = std::aligned_alloc(kBlockBytes, kBlockBytes);
        if (!room)
            throw std::bad_alloc();
        block = new (room) Block{};
        block->capacity = int((kBlockBytes - std::size_t(block->First() - static_cast<char*>(room))) / size);
        LinkFirst(block);
    }
    void* node;
    if (block->free) {
        node = block->free;
        block->free = *static_cast<void**>(node);
    } else {
        node = block->First() + std::size_t(block->made++) * size;
    }
    if (++block->live == block->capacity)
        Unlink(block);
    return node;
}

void CNodePool::Release(void* node) {
    Block* block = reinterpret_cast<Block*>(reinterpret_cast<std::uintptr_t>(node) & ~(kBlockBytes - 1));
    *static_cast<void**>(node) = block->free;
    block->free = node;
    if (--block->live == 0) {
        if (block->hasRoom)
            Unlink(block);
        block->~Block();
        std::free(block);
        return;
    }
    if (!block->hasRoom)
        LinkFirst(block);
}
