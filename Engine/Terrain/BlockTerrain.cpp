/*
 * Turns edits of a block grid into chunk objects that can be drawn and hit a few frames later. The
 * set and fill methods write to grid_, which notes the dirty chunks; Refresh snapshots each of
 * them and schedules a background build, held in pending_. Update counts frames and hands due
 * builds to Apply, which fills chunks_ and the child objects. Two states therefore live side by
 * side: grid_ holds the edits, chunks_ what was last applied, and the overlap and hash queries
 * read the second. Sequence and generation numbers decide which results may still be shown.
 */
#include "Engine/Terrain/BlockTerrain.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include <glm/common.hpp>

#include "Engine/Core/Debug.h"
#include "Engine/Physics3D/PrebuiltTriangleSurface.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/Mesh.h"
#include "Engine/Render/MeshFilter.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Terrain/ChunkCollider.h"

namespace Engine {

// chunkSize is declared before grid_, so its default is already set when grid_ reads it.
BlockTerrain::BlockTerrain() : grid_(chunkSize) {}

// Jobs write through raw pointers into the builds that pending_ owns, so they must end before the
// members go.
BlockTerrain::~BlockTerrain() { WaitAll(); }

void BlockTerrain::VisitFields(FieldVisitor& v) {
    v.Field("chunkSize", chunkSize);
    v.Field("chunkLayer", chunkLayer);
    v.Field("chunkTag", chunkTag);
    v.Field("looks", looks);
    v.Field("atlasColumns", atlasColumns);
    v.Resource("material", material);
    v.Field("applyDelayFrames", applyDelayFrames);
}

glm::ivec3 BlockTerrain::CellAt(glm::vec3 p) {
    return {static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)), static_cast<int>(std::floor(p.z))};
}

void BlockTerrain::EnsureGrid() {
    // Settings are read after construction: an empty grid takes the chunk size now.
    if (grid_.size() != chunkSize && grid_.chunks().empty() && chunkSize > 0) grid_ = BlockGrid(chunkSize);
}

// The set and fill methods call this before their first grid_.Set, so it is also the point where
// an empty grid takes up a changed chunkSize. The flag table has one entry for each non-negative
// BlockId and is allocated at the first warning; each id is then reported once.
void BlockTerrain::WarnIfNoLook(BlockId id) {
    EnsureGrid();
    if (id < 0 || static_cast<size_t>(id) < looks.size()) return;
    if (warnedIds_.empty()) warnedIds_.assign(32768, 0);
    uint8_t& warned = warnedIds_[static_cast<size_t>(id)];
    if (warned) return;
    warned = 1;
    Debug::LogWarning("BlockTerrain: block id " + std::to_string(id) + " has no look; drawn with the fallback look");
}

void BlockTerrain::Clear() {
    // Running builds keep their own snapshots; the generation tells their results to go.
    ++generation_;
    for (auto& [key, c] : chunks_) DestroyChunkObject(c);
    chunks_.clear();
    // The new grid starts with an empty dirty set, so the next Refresh builds nothing for the old
    // chunks; their objects have to be destroyed here.
    grid_ = BlockGrid(chunkSize);
}

// With sx = 4, sy = 2 and centre.x = 10.5, x runs over 8..11, while y covers three layers because
// its upper end is included. That is why sy = 0 is accepted and fills one layer.
void BlockTerrain::FillBox(glm::vec3 centre, int sx, int sy, int sz, BlockId id) {
    if (sx <= 0 || sz <= 0 || sy < 0) return;
    WarnIfNoLook(id);
    const glm::ivec3 c = CellAt(centre);
    const glm::ivec3 lo(c.x - sx / 2, c.y, c.z - sz / 2);
    for (int z = lo.z; z < lo.z + sz; ++z)
        for (int y = lo.y; y <= lo.y + sy; ++y)
            for (int x = lo.x; x < lo.x + sx; ++x) grid_.Set({x, y, z}, id);
}

void BlockTerrain::FillBoxCorners(glm::ivec3 a, glm::ivec3 b, BlockId id) {
    const glm::ivec3 lo = glm::min(a, b), hi = glm::max(a, b);
    // Equal x or z leaves no cell, as the maximum is excluded there. Equal y still fills one
    // layer.
    if (lo.x == hi.x || lo.z == hi.z) return;
    WarnIfNoLook(id);
    for (int z = lo.z; z < hi.z; ++z)
        for (int y = lo.y; y <= hi.y; ++y)
            for (int x = lo.x; x < hi.x; ++x) grid_.Set({x, y, z}, id);
}

void BlockTerrain::FillSphere(glm::vec3 centre, int r, BlockId id) {
    if (r < 1) return;
    WarnIfNoLook(id);
    const glm::ivec3 c = CellAt(centre);
    const int r2 = r * r;
    // The comparison is strict: r = 1 sets the centre cell alone, and r = 2 sets the 27 cells of a
    // 3x3x3 cube, as the offset (2, 0, 0) gives 4, which is not below 4.
    for (int dz = -r; dz <= r; ++dz)
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (dx * dx + dy * dy + dz * dz < r2) grid_.Set(c + glm::ivec3(dx, dy, dz), id);
}

void BlockTerrain::SetBlock(int x, int y, int z, BlockId id) {
    WarnIfNoLook(id);
    grid_.Set({x, y, z}, id);
}

void BlockTerrain::SetBlockAtPos(glm::vec3 p, BlockId id) {
    WarnIfNoLook(id);
    grid_.Set(CellAt(p), id);
}

// Reads the live grid, so an edit shows here before its chunk has been rebuilt.
std::optional<BlockId> BlockTerrain::GetBlockAtPos(glm::vec3 p) const {
    const BlockId id = grid_.Get(CellAt(p));
    if (id == kNoBlock) return std::nullopt;
    return id;
}

void BlockTerrain::Refresh() {
    if (grid_.dirty().empty()) return;
    // Workers share one constant copy of the looks, replaced only when something in it changed;
    // jobs already running keep the old copy alive through their captured pointer. The size test
    // must come before std::equal, which would otherwise read past the end of a shorter copy.
    if (!meshLooks_ || meshLooksSeen_ != looks.size() ||
        !std::equal(looks.begin(), looks.end(), meshLooks_->looks.begin(), [](const BlockLook& a, const BlockLook& b) {
            return a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b &&
                   a.color.a == b.color.a && a.tile == b.tile;
        }) || meshLooks_->atlasColumns != atlasColumns) {
        meshLooks_ = std::make_shared<const TerrainLooks>(TerrainLooks{looks, atlasColumns});
        meshLooksSeen_ = looks.size();
    }
    for (const glm::ivec3& key : grid_.dirty()) {
        auto b = std::make_unique<Build>();
        b->key = key;
        b->sequence = nextSequence_++;
        b->generation = generation_;
        // With frame_ at 10 and a delay of 2 the build is due at 12, in the second Update from
        // now. A delay of 0 still waits for the next Update.
        b->dueFrame = frame_ + std::max(0, applyDelayFrames);
        b->snapshot = ChunkSnapshot::Take(grid_, key);
        // The Build is on the heap, so this pointer stays good when pending_ grows or its entries
        // are moved.
        Build* raw = b.get();
        // The job touches only its own build and the shared looks; the build outlives it.
        b->job = BackgroundJobs::Shared().Schedule([raw, looks = meshLooks_] {
            // The mesh and the collision triangles are both derived from the surface, so it has to
            // be built first.
            raw->surface = ChunkMesher::Build(raw->snapshot, *looks);
            raw->mesh = raw->surface.ToMesh({});
            raw->collision.vertices = raw->surface.vertices;
            raw->collision.triangles.assign(raw->surface.indices.begin(), raw->surface.indices.end());
            raw->collider = PrebuiltTriangleSurface::Build(raw->collision);
        });
        pending_.push_back(std::move(b));
    }
    // A chunk that was emptied has its snapshot by now. Its all-empty build still runs, and makes
    // Apply remove the old object.
    for (const glm::ivec3& key : grid_.dirty()) grid_.EraseIfEmpty(key);
    grid_.ClearDirty();
}

// Looks only at pending_, so a build whose result was dropped counts as done too.
bool BlockTerrain::BuildsAppliedThrough(uint64_t sequence) const {
    for (const auto& b : pending_) {
        if (b->sequence <= sequence) return false;
    }
    return true;
}

// The bounds are those of whole chunks: with size 16, key -1 covers cells -16..-1. When no chunk
// holds a block, min and max are left as they were.
bool BlockTerrain::OccupiedCells(glm::ivec3& min, glm::ivec3& max) const {
    bool any = false;
    for (const auto& [key, chunk] : grid_.chunks()) {
        if (chunk.solidCount == 0) continue;
        glm::ivec3 lo = key * grid_.size();
        glm::ivec3 hi = lo + glm::ivec3(grid_.size() - 1);
        min = any ? glm::min(min, lo) : lo;
        max = any ? glm::max(max, hi) : hi;
        any = true;
    }
    return any;
}

void BlockTerrain::Update() {
    ++frame_;
    ApplyDue(false);
}

void BlockTerrain::WaitForBuilds() { ApplyDue(true); }

// Applies the due builds in the order they were started and packs the others to the front of
// pending_ in place. With dues 5, 7, 5 at frame 5, the first and third are applied, the second
// moves to slot 0 and the resize leaves one entry.
void BlockTerrain::ApplyDue(bool all) {
    size_t kept = 0;
    for (size_t i = 0; i < pending_.size(); ++i) {
        Build& b = *pending_[i];
        if (!all && b.dueFrame > frame_) {
            pending_[kept++] = std::move(pending_[i]);
            continue;
        }
        // A worker that is late holds up the frame here; this keeps the frame of the change
        // independent of the machine's speed.
        b.job.Wait();
        Apply(b);
    }
    pending_.resize(kept);
}

// Puts one finished build on show, reusing the chunk's object if it has one. The job must have
// ended, since the results are moved out of the build.
void BlockTerrain::Apply(Build& b) {
    if (b.generation != generation_) return;
    auto it = chunks_.find(b.key);
    // A result older than the one shown is stale; any newer one is shown, so steady edits
    // never starve a chunk.
    if (it != chunks_.end() && it->second.sequence >= b.sequence) return;
    // A chunk with blocks but no visible face (deep inside the solid) keeps its cells for the
    // solid overlap; only its object goes.
    const int n = b.snapshot.size;
    bool anySolid = false;
    for (int z = 0; z < n && !anySolid; ++z)
        for (int y = 0; y < n && !anySolid; ++y)
            for (int x = 0; x < n && !anySolid; ++x) anySolid = b.snapshot.At(x, y, z) >= 0;
    if (!anySolid) {
        if (it != chunks_.end()) {
            DestroyChunkObject(it->second);
            chunks_.erase(it);
        }
        return;
    }
    if (it == chunks_.end()) it = chunks_.emplace(b.key, AppliedChunk{}).first;
    AppliedChunk& c = it->second;
    c.sequence = b.sequence;
    // Keeps the inner cells without the snapshot's rim, in the grid's own index order, which
    // OverlapSphereSolid relies on.
    c.cells.resize(static_cast<size_t>(n) * n * n);
    for (int z = 0; z < n; ++z)
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) c.cells[static_cast<size_t>(x + n * (y + n * z))] = b.snapshot.At(x, y, z);
    if (b.surface.empty()) {
        DestroyChunkObject(c);
        c.surface = {};
        return;
    }
    // Layer, tag and material are given only at creation, so changing those settings leaves
    // existing objects as they are.
    if (!c.object) {
        const glm::ivec3 k = b.key;
        c.object = GameObject::Create("Chunk " + std::to_string(k.x) + "_" + std::to_string(k.y) + "_" + std::to_string(k.z),
                                      transform());
        c.object->SetLayer(chunkLayer);
        c.object->SetTag(chunkTag);
        // Vertices are in chunk space, so the object carries the offset: key (-1, 0, 2) with size
        // 16 sits at (-16, 0, 32).
        c.object->transform()->SetLocalPosition(glm::vec3(k * n));
        c.object->AddComponent<MeshFilter>();
        c.object->AddComponent<MeshRenderer>()->SetSharedMaterials({material});
        ChunkCollider::Attach(c.object);
    }
    // The mesh can't be null here: ToMesh gives null only for an empty surface, which has returned
    // above.
    b.mesh->name = c.object->name();
    c.object->GetComponent<MeshFilter>()->sharedMesh = std::move(b.mesh);
    if (b.collider) {
        ChunkCollider::Set(c.object, std::move(b.collider));
    } else {
        ChunkCollider::Set(c.object, std::move(b.collision));
    }
    c.surface = std::move(b.surface);
}

void BlockTerrain::DestroyChunkObject(AppliedChunk& c) {
    // At once, not at the end of the frame: rays and contacts must stop seeing it now.
    if (c.object) Object::DestroyImmediate(c.object);
    // The entry may outlive its object when a chunk becomes buried; null lets Apply make a new one
    // once a face shows again.
    c.object = nullptr;
}

void BlockTerrain::WaitAll() {
    for (auto& b : pending_) b->job.Wait();
}

// The wait must come first, as clearing pending_ frees the memory the jobs write to.
void BlockTerrain::OnDestroy() {
    WaitAll();
    pending_.clear();
}

GameObject* BlockTerrain::ChunkObject(glm::ivec3 key) const {
    auto it = chunks_.find(key);
    return it == chunks_.end() ? nullptr : it->second.object;
}

// The pointer leads into chunks_: a later build applied to this chunk changes what it shows, and
// removing the chunk or calling Clear ends its life.
const ChunkMeshData* BlockTerrain::AppliedSurface(glm::ivec3 key) const {
    auto it = chunks_.find(key);
    return it == chunks_.end() || it->second.surface.empty() ? nullptr : &it->second.surface;
}

int BlockTerrain::chunkObjectCount() const {
    return static_cast<int>(std::count_if(chunks_.begin(), chunks_.end(), [](const auto& e) { return e.second.object; }));
}

bool BlockTerrain::OverlapSphereSolid(glm::vec3 centre, float radius) const {
    // Written as a negation so that a NaN radius is refused as well as a negative one.
    if (!(radius >= 0)) return false;
    const glm::ivec3 lo = CellAt(centre - glm::vec3(radius)), hi = CellAt(centre + glm::vec3(radius));
    const float r2 = radius * radius;
    for (int z = lo.z; z <= hi.z; ++z)
        for (int y = lo.y; y <= hi.y; ++y)
            for (int x = lo.x; x <= hi.x; ++x) {
                // The nearest point of the cell's box to the centre.
                const glm::vec3 q = glm::clamp(centre, glm::vec3(x, y, z), glm::vec3(x + 1, y + 1, z + 1));
                const glm::vec3 d = q - centre;
                // Drops cells that the sphere's bounding box reaches but the sphere doesn't. For
                // centre (0.9, 0.9, 0.5), cell (1, 1, 0) is at squared distance 0.02: radius 0.12
                // misses it, radius 0.2 meets it.
                if (d.x * d.x + d.y * d.y + d.z * d.z > r2) continue;
                const glm::ivec3 cell(x, y, z);
                const glm::ivec3 key = grid_.ChunkOf(cell);
                auto it = chunks_.find(key);
                if (it == chunks_.end() || it->second.cells.empty()) continue;
                const int n = grid_.size();
                // ChunkOf rounds down, so the local index isn't negative: cell -1 with size 16 has
                // key -1 and local 15.
                const glm::ivec3 l = cell - key * n;
                if (it->second.cells[static_cast<size_t>(l.x + n * (l.y + n * l.z))] >= 0) return true;
            }
    return false;
}

uint64_t BlockTerrain::MeshHash() const {
    // The order of an unordered_map depends on its history and the hash depends on order, so the
    // keys are sorted first.
    std::map<std::tuple<int, int, int>, const ChunkMeshData*> ordered;
    for (const auto& [key, c] : chunks_)
        if (!c.surface.empty()) ordered[{key.x, key.y, key.z}] = &c.surface;
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t bytes) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ull;
    };
    for (const auto& [key, s] : ordered) {
        mix(&key, sizeof key);
        mix(s->vertices.data(), s->vertices.size() * sizeof(glm::vec3));
        mix(s->colors.data(), s->colors.size() * sizeof(Color32));
        mix(s->uv.data(), s->uv.size() * sizeof(glm::vec2));
        mix(s->indices.data(), s->indices.size() * sizeof(uint32_t));
    }
    return h;
}

} // namespace Engine
