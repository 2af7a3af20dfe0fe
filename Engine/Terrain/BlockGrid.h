#pragma once
#include <algorithm>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>
#include <glm/vec3.hpp>

namespace Engine {

using BlockId = int16_t;
inline constexpr BlockId kNoBlock = -1;

struct ChunkKeyHash {
    size_t operator()(const glm::ivec3& k) const {
        const auto h = static_cast<uint64_t>(static_cast<uint32_t>(k.x)) * 0x9E3779B97F4A7C15ull ^
                       static_cast<uint64_t>(static_cast<uint32_t>(k.y)) * 0xC2B2AE3D27D4EB4Full ^
                       static_cast<uint64_t>(static_cast<uint32_t>(k.z)) * 0x165667B19E3779F9ull;
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

// A sparse grid of blocks kept in cubic chunks of `size` cells a side. Cell c spans [c, c + 1);
// chunk keys use floor division, so cell -1 lies in chunk -1. Only solid cells make chunks:
// emptying a cell of a missing chunk costs one look-up and changes nothing. Changed chunks,
// and the neighbours that see a changed border cell, are kept in a dirty set.
class BlockGrid {
public:
    struct Chunk {
        std::vector<BlockId> cells; // size^3, x fastest, then y, then z
        int solidCount = 0;
    };

    explicit BlockGrid(int size = 16);

    int size() const { return size_; }
    glm::ivec3 ChunkOf(glm::ivec3 cell) const;
    BlockId Get(glm::ivec3 cell) const;
    // Any negative id empties the cell.
    void Set(glm::ivec3 cell, BlockId id);
    void Clear();
    // Empties every listed cell; returns how many held a block. Neighbouring cells of one chunk
    // cost one chunk look-up between them, so a run along a row is cheap.
    int EmptyCells(std::span<const glm::ivec3> cells);

    const Chunk* Find(glm::ivec3 key) const;
    const std::unordered_map<glm::ivec3, Chunk, ChunkKeyHash>& chunks() const { return chunks_; }
    const std::unordered_set<glm::ivec3, ChunkKeyHash>& dirty() const { return dirty_; }
    void ClearDirty() { dirty_.clear(); }
    // Empties every solid cell c of the box [lo, hi] (both ends included) with inside(c) true,
    // visiting only the chunks that exist; returns how many it emptied. The same dirty marks as
    // Set, so a carve through air costs nothing.
    template <class Pred>
    int EmptyWhere(glm::ivec3 lo, glm::ivec3 hi, Pred inside);
    // Drops a chunk with no solid cell left.
    void EraseIfEmpty(glm::ivec3 key);
    int Index(glm::ivec3 local) const { return local.x + size_ * (local.y + size_ * local.z); }

private:
    static int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
    void MarkBorderNeighbours(glm::ivec3 key, glm::ivec3 local);

    int size_;
    std::unordered_map<glm::ivec3, Chunk, ChunkKeyHash> chunks_;
    std::unordered_set<glm::ivec3, ChunkKeyHash> dirty_;
};

template <class Pred>
int BlockGrid::EmptyWhere(glm::ivec3 lo, glm::ivec3 hi, Pred inside) {
    int removed = 0;
    const glm::ivec3 k0 = ChunkOf(lo), k1 = ChunkOf(hi);
    for (int kz = k0.z; kz <= k1.z; ++kz)
        for (int ky = k0.y; ky <= k1.y; ++ky)
            for (int kx = k0.x; kx <= k1.x; ++kx) {
                const glm::ivec3 key(kx, ky, kz);
                auto it = chunks_.find(key);
                if (it == chunks_.end() || it->second.solidCount == 0) continue;
                Chunk& c = it->second;
                const glm::ivec3 base = key * size_;
                const glm::ivec3 a(std::max(lo.x, base.x), std::max(lo.y, base.y), std::max(lo.z, base.z));
                const glm::ivec3 b(std::min(hi.x, base.x + size_ - 1), std::min(hi.y, base.y + size_ - 1),
                                   std::min(hi.z, base.z + size_ - 1));
                bool changed = false;
                for (int z = a.z; z <= b.z; ++z)
                    for (int y = a.y; y <= b.y; ++y)
                        for (int x = a.x; x <= b.x; ++x) {
                            const glm::ivec3 local = glm::ivec3(x, y, z) - base;
                            BlockId& slot = c.cells[static_cast<size_t>(Index(local))];
                            if (slot == kNoBlock || !inside(glm::ivec3(x, y, z))) continue;
                            slot = kNoBlock;
                            --c.solidCount;
                            ++removed;
                            changed = true;
                            MarkBorderNeighbours(key, local);
                        }
                if (changed) dirty_.insert(key);
            }
    return removed;
}

} // namespace Engine
