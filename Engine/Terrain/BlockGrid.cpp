/*
 * Stores blocks in cubic chunks that are created only when a solid block is first written into
 * them. Set and EmptyCells keep each chunk's solidCount in step with its cells and record in
 * dirty_ the chunks whose contents or borders changed.
 */
#include "Engine/Terrain/BlockGrid.h"

#include <algorithm>

namespace Engine {

BlockGrid::BlockGrid(int size) : size_(std::max(1, size)) {}

// Floor division keeps local coordinates in 0 to size - 1 for negative cells: with size 16, x = -1
// gives chunk -1 and local -1 + 16 = 15.
glm::ivec3 BlockGrid::ChunkOf(glm::ivec3 cell) const {
    return {FloorDiv(cell.x, size_), FloorDiv(cell.y, size_), FloorDiv(cell.z, size_)};
}

BlockId BlockGrid::Get(glm::ivec3 cell) const {
    const glm::ivec3 key = ChunkOf(cell);
    auto it = chunks_.find(key);
    if (it == chunks_.end()) return kNoBlock;
    return it->second.cells[static_cast<size_t>(Index(cell - key * size_))];
}

void BlockGrid::Set(glm::ivec3 cell, BlockId id) {
    if (id < 0) id = kNoBlock;
    const glm::ivec3 key = ChunkOf(cell);
    auto it = chunks_.find(key);
    if (it == chunks_.end()) {
        // Clearing a cell of an absent chunk changes nothing, so no chunk is allocated for it.
        if (id == kNoBlock) return;
        Chunk c;
        c.cells.assign(static_cast<size_t>(size_) * size_ * size_, kNoBlock);
        it = chunks_.emplace(key, std::move(c)).first;
    }
    const glm::ivec3 local = cell - key * size_;
    BlockId& slot = it->second.cells[static_cast<size_t>(Index(local))];
    if (slot == id) return;
    // Adds 1 when an empty cell is filled, takes 1 when a solid one is cleared, and adds 0 when
    // one block replaces another.
    it->second.solidCount += (id != kNoBlock) - (slot != kNoBlock);
    slot = id;
    dirty_.insert(key);
    MarkBorderNeighbours(key, local);
}

int BlockGrid::EmptyCells(std::span<const glm::ivec3> cells) {
    int removed = 0;
    bool haveKey = false, keyDirty = false;
    glm::ivec3 key{0};
    Chunk* chunk = nullptr;
    for (const glm::ivec3& cell : cells) {
        const glm::ivec3 k = ChunkOf(cell);
        // Consecutive cells of the same chunk share one lookup, so input grouped by chunk is
        // cheapest, though any order works. The cached pointer holds because the loop neither adds
        // nor removes chunks.
        if (!haveKey || k != key) {
            auto it = chunks_.find(k);
            chunk = it == chunks_.end() ? nullptr : &it->second;
            key = k;
            haveKey = true;
            keyDirty = false;
        }
        if (!chunk) continue;
        const glm::ivec3 local = cell - key * size_;
        BlockId& slot = chunk->cells[static_cast<size_t>(Index(local))];
        // A cell listed twice is already empty the second time, so it is counted once.
        if (slot == kNoBlock) continue;
        slot = kNoBlock;
        --chunk->solidCount;
        ++removed;
        if (!keyDirty) {
            dirty_.insert(key);
            keyDirty = true;
        }
        MarkBorderNeighbours(key, local);
    }
    return removed;
}

// With size 16, local (0, 5, 15) marks the neighbours at x - 1 and z + 1; diagonal chunks are not
// marked.
void BlockGrid::MarkBorderNeighbours(glm::ivec3 key, glm::ivec3 local) {
    // A neighbour that does not exist has no faces to change: it needs no build.
    for (int axis = 0; axis < 3; ++axis) {
        int side = 0;
        if (local[axis] == 0) side = -1;
        else if (local[axis] == size_ - 1) side = 1;
        if (side == 0) continue;
        glm::ivec3 n = key;
        n[axis] += side;
        if (chunks_.count(n)) dirty_.insert(n);
    }
}

void BlockGrid::Clear() {
    chunks_.clear();
    dirty_.clear();
}

const BlockGrid::Chunk* BlockGrid::Find(glm::ivec3 key) const {
    auto it = chunks_.find(key);
    return it == chunks_.end() ? nullptr : &it->second;
}

// Leaves dirty_ alone, so a key there may have no chunk and Find then returns null. Pointers from
// Find to the erased chunk become invalid.
void BlockGrid::EraseIfEmpty(glm::ivec3 key) {
    auto it = chunks_.find(key);
    if (it != chunks_.end() && it->second.solidCount == 0) chunks_.erase(it);
}

} // namespace Engine
