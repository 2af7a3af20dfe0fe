#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>
#include <glm/vec3.hpp>

#include "Engine/Jobs/BackgroundJobs.h"
#include "Engine/Physics3D/CollisionMesh.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Terrain/BlockGrid.h"
#include "Engine/Terrain/BlockLook.h"
#include "Engine/Terrain/ChunkMesher.h"

namespace Engine {

class GameObject;
class Material;
class PrebuiltTriangleSurface;

// A sparse grid of blocks drawn as one child object per chunk ("Chunk x_y_z", on `chunkLayer`
// with `chunkTag`, with a static triangle-mesh collider of its surface). Edits change the grid at once; Refresh snapshots the changed chunks and
// their neighbours' border cells and builds their meshes on background workers; the results
// are applied `applyDelayFrames` frames later, waiting for late workers, so what rays and
// contacts see follows a fixed number of frames on any machine and on the virtual clock.
// Positions are in the terrain's own space; cell c spans [c, c + 1).
class BlockTerrain final : public Behaviour {
public:
    BlockTerrain();
    ~BlockTerrain() override;

    // Settings. The chunk size takes effect on the next Clear; layer and tag are read when a
    // chunk object is made.
    int chunkSize = 16;
    int chunkLayer = 0;
    std::string chunkTag = "Untagged";
    std::vector<BlockLook> looks; // by block id
    int atlasColumns = 1;
    std::shared_ptr<Material> material;
    int applyDelayFrames = 2;

    void VisitFields(FieldVisitor& v) override;

    // Every block and chunk object goes at once; builds still running are dropped when done.
    void Clear();
    // Offsets -n/2 .. n - 1 - n/2 in x and z around floor(centre), 0 .. sy in y.
    void FillBox(glm::vec3 centre, int sx, int sy, int sz, BlockId id);
    // x and z from min to max with max excluded, y with both ends included.
    void FillBoxCorners(glm::ivec3 a, glm::ivec3 b, BlockId id);
    // floor(centre) + d for every integer d with |d| < r; nothing when r < 1.
    void FillSphere(glm::vec3 centre, int r, BlockId id);
    // A negative id empties the cell and never makes a chunk.
    void SetBlock(int x, int y, int z, BlockId id);
    void SetBlockAtPos(glm::vec3 p, BlockId id);
    void RemoveBlockAtPos(glm::vec3 p) { SetBlockAtPos(p, kNoBlock); }
    // Empties every listed cell at once (the same as removing them one by one, but cells of one
    // chunk share a look-up); returns how many held a block.
    int RemoveBlocks(std::span<const glm::ivec3> cells) { return grid_.EmptyCells(cells); }
    std::optional<BlockId> GetBlockAtPos(glm::vec3 p) const;
    // Empties the solid cells c of the box [lo, hi] with inside(c) true; returns how many.
    template <class Pred>
    int RemoveBlocksWhere(glm::ivec3 lo, glm::ivec3 hi, Pred inside) {
        EnsureGrid();
        return grid_.EmptyWhere(lo, hi, inside);
    }
    BlockId GetBlock(glm::ivec3 cell) const { return grid_.Get(cell); }
    // Starts builds of every chunk changed since the last refresh.
    void Refresh();
    // Applies every pending build now (tests and tools).
    void WaitForBuilds();

    // Whether a solid cell, as of the last applied build, meets the sphere. Colliders are
    // shells; this sees the blocks inside them too, and those of chunks deep inside the solid
    // that show no face and so have no object.
    bool OverlapSphereSolid(glm::vec3 centre, float radius) const;

    static glm::ivec3 CellAt(glm::vec3 p);
    const BlockGrid& grid() const { return grid_; }
    int chunkObjectCount() const;
    GameObject* ChunkObject(glm::ivec3 key) const;
    // The triangles applied for a chunk (chunk space), empty when it has none.
    const ChunkMeshData* AppliedSurface(glm::ivec3 key) const;
    int pendingBuildCount() const { return static_cast<int>(pending_.size()); }
    // The number of the last build Refresh started (0 before any): with BuildsAppliedThrough
    // a caller waits for the builds of one refresh without waiting for later ones.
    uint64_t lastRefreshSequence() const { return nextSequence_ - 1; }
    // Whether no build numbered `sequence` or lower is still pending.
    bool BuildsAppliedThrough(uint64_t sequence) const;
    // The cells covered by chunks that hold blocks (whole chunks); false when there are none.
    bool OccupiedCells(glm::ivec3& min, glm::ivec3& max) const;
    // A digest of every applied surface in chunk order: equal terrains give equal hashes.
    uint64_t MeshHash() const;

    void Update() override;
    void OnDestroy() override;

private:
    struct Build {
        glm::ivec3 key{0};
        uint64_t sequence = 0;   // newer builds have larger numbers
        uint64_t generation = 0; // Clear moves the terrain's generation on
        int dueFrame = 0;
        ChunkSnapshot snapshot;
        ChunkMeshData surface;
        std::shared_ptr<Mesh> mesh;
        CollisionMesh collision;
        std::unique_ptr<PrebuiltTriangleSurface> collider; // the collider's tree, built on the worker
        JobHandle job;
    };
    struct AppliedChunk {
        GameObject* object = nullptr; // null while the chunk shows no face
        uint64_t sequence = 0;
        ChunkMeshData surface;        // collider triangles and hash input
        std::vector<BlockId> cells;   // as of this build, for OverlapSphereSolid
    };

    void Apply(Build& b);
    void ApplyDue(bool all);
    void DestroyChunkObject(AppliedChunk& c);
    void WaitAll();
    void WarnIfNoLook(BlockId id);
    void EnsureGrid();

    BlockGrid grid_;
    std::shared_ptr<const TerrainLooks> meshLooks_;
    size_t meshLooksSeen_ = SIZE_MAX;
    std::vector<std::unique_ptr<Build>> pending_;
    std::unordered_map<glm::ivec3, AppliedChunk, ChunkKeyHash> chunks_;
    std::vector<uint8_t> warnedIds_;
    uint64_t nextSequence_ = 1;
    uint64_t generation_ = 0;
    int frame_ = 0;
};

} // namespace Engine
