// The planet's outer ball (radius 35) as block terrain: the culled-face mesher against a naive
// one cube per block mesher over the same cells, in the same run, and the main thread's share
// of a dig of radius 9 (the edit, the snapshots at refresh, and the apply of the 8 rebuilt
// chunks once the workers are done). The colliders' BVH build, through a ray that makes the
// physics world build every chunk's shape, is set against raw btBvhTriangleMeshShape builds
// from the same triangles.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "Engine/Physics3D/Physics.h"
#include "Engine/Render/Ray.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Terrain/BlockTerrain.h"
#include "Engine/Terrain/ChunkMesher.h"

using namespace Engine;

namespace {

// Milliseconds since t0. The steady clock never runs backwards, so a change of the system time
// cannot spoil a reading.
double Ms(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// One cube per solid cell, every face kept: the reference the culled mesher is measured against.
ChunkMeshData NaiveMesh(const ChunkSnapshot& s, const TerrainLooks& looks) {
    ChunkMeshData m;
    const int n = s.size;
    for (int z = 0; z < n; ++z)
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const BlockId id = s.At(x, y, z);
                // A negative id marks an empty cell.
                if (id < 0) continue;
                // Ids past the end of the looks table take the fallback look instead of reading
                // out of range.
                const Color32 colour =
                    (static_cast<size_t>(id) < looks.looks.size() ? looks.looks[static_cast<size_t>(id)] : kFallbackLook)
                        .color.ToColor32();
                const glm::vec3 o(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
                for (int f = 0; f < 6; ++f) {
                    // Faces come in pairs per axis, and an odd f is the positive side. Face 3 is
                    // axis 1 with side 1, the +y face.
                    const int axis = f / 2;
                    const float side = (f % 2) ? 1.0f : 0.0f;
                    glm::vec3 normal(0);
                    normal[axis] = side > 0 ? 1.0f : -1.0f;
                    glm::vec3 a(0), b(0);
                    // a and b span the face along the other two axes, wrapping past z. For the y
                    // axis, a runs along z and b along x.
                    a[(axis + 1) % 3] = 1;
                    b[(axis + 2) % 3] = 1;
                    glm::vec3 base = o;
                    base[axis] += side;
                    // Read before the insert, so it points at the first of this face's four
                    // vertices.
                    const auto i = static_cast<uint32_t>(m.vertices.size());
                    m.vertices.insert(m.vertices.end(), {base, base + a, base + a + b, base + b});
                    m.normals.insert(m.normals.end(), 4, normal);
                    m.colors.insert(m.colors.end(), 4, colour);
                    m.uv.insert(m.uv.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
                    m.indices.insert(m.indices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
                }
            }
    return m;
}

// Starts from an empty runtime. The reset discards earlier objects, so a terrain pointer from a
// previous call must not be used after this one. The 17 default looks cover ids 0 to 16.
BlockTerrain* MakeTerrain() {
    Runtime::Get().Reset();
    auto* t = GameObject::Create("Planet")->AddComponent<BlockTerrain>();
    t->looks.assign(17, BlockLook{});
    return t;
}

// Filling and snapshots are timed once, outside the loop. Both meshers then read the same
// snapshots, so they differ only in how they build faces.
void BM_TerrainCulledVsNaiveMesher(benchmark::State& state) {
    BlockTerrain* t = MakeTerrain();
    const auto t0 = std::chrono::steady_clock::now();
    t->FillSphere({0, 0, 0}, 35, 7);
    const double fillMs = Ms(t0);
    std::vector<ChunkSnapshot> snaps;
    const auto t1 = std::chrono::steady_clock::now();
    for (const auto& [key, c] : t->grid().chunks()) snaps.push_back(ChunkSnapshot::Take(t->grid(), key));
    const double snapshotMs = Ms(t1);
    TerrainLooks looks{t->looks, 1};
    int blocks = 0;
    for (const auto& [key, c] : t->grid().chunks()) blocks += c.solidCount;

    double culled = 0, naive = 0;
    long faces = 0, naiveTriangles = 0;
    for (auto _ : state) {
        auto a = std::chrono::steady_clock::now();
        // Restarted in every iteration, so the counter reports one pass over the planet, while the
        // times add up and are divided by the iterations at the end.
        faces = 0;
        for (const ChunkSnapshot& s : snaps) {
            ChunkMeshData m = ChunkMesher::Build(s, looks);
            faces += m.faceCount();
            // Keeps the compiler from dropping a mesh that nobody reads.
            benchmark::DoNotOptimize(m.vertices.data());
        }
        culled += Ms(a);
        a = std::chrono::steady_clock::now();
        naiveTriangles = 0;
        for (const ChunkSnapshot& s : snaps) {
            ChunkMeshData m = NaiveMesh(s, looks);
            // Each solid cell adds six faces of two triangles, so this grows by 12 per block,
            // buried blocks included.
            naiveTriangles += static_cast<long>(m.indices.size() / 3);
            benchmark::DoNotOptimize(m.vertices.data());
        }
        naive += Ms(a);
    }
    const double it = static_cast<double>(state.iterations());
    state.counters["blocks"] = blocks;
    state.counters["chunks"] = static_cast<double>(snaps.size());
    state.counters["faces"] = static_cast<double>(faces);
    state.counters["naiveTriangles"] = static_cast<double>(naiveTriangles);
    state.counters["fillMs"] = fillMs;
    state.counters["snapshotMs"] = snapshotMs;
    state.counters["meshMs"] = culled / it;
    state.counters["naiveMs"] = naive / it;
    // Below 1 means the culled mesher is the faster one.
    state.counters["ratio"] = naive > 0 ? culled / naive : 0;
    Runtime::Get().Reset();
}
BENCHMARK(BM_TerrainCulledVsNaiveMesher)->Unit(benchmark::kMillisecond)->Iterations(5);

// Splits a dig into three separately clocked parts: the edit, the refresh, and the apply with the
// first query. Setup, counting and the wait for the workers are kept out of all three.
void BM_TerrainDigMainThread(benchmark::State& state) {
    double digMs = 0, refreshMs = 0, applyMs = 0;
    int removed = 0, rebuilt = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BlockTerrain* t = MakeTerrain();
        t->FillSphere({0, 0, 0}, 35, 7);
        t->Refresh();
        // Finishes the planet's first build here, so that the dig is followed only by the rebuilds
        // it causes.
        t->WaitForBuilds();
        int before = 0;
        for (const auto& [key, c] : t->grid().chunks()) before += c.solidCount;
        state.ResumeTiming();

        auto a = std::chrono::steady_clock::now();
        // A crater as the weapons dig one: every cell within the radius, the rim included.
        for (int dz = -9; dz <= 9; ++dz)
            for (int dy = -9; dy <= 9; ++dy)
                for (int dx = -9; dx <= 9; ++dx)
                    if (dx * dx + dy * dy + dz * dz <= 81) t->RemoveBlockAtPos({30.5f + dx, 0.5f + dy, 0.5f + dz});
        digMs += Ms(a);
        a = std::chrono::steady_clock::now();
        // Read before Refresh, while the list still holds the chunks touched by the dig.
        rebuilt = static_cast<int>(t->grid().dirty().size());
        t->Refresh();
        refreshMs += Ms(a);

        state.PauseTiming();
        int after = 0;
        for (const auto& [key, c] : t->grid().chunks()) after += c.solidCount;
        // Counted as a difference because the crater's centre is at x = 30.5 and its radius is 9:
        // it reaches past the ball's surface at 35, so some of the removals meet empty cells.
        removed = before - after;
        // Let the workers finish, so that what is timed next is the main thread's apply alone.
        const auto spin = std::chrono::steady_clock::now();
        // A fixed time and not a signal, so 200 ms has to be longer than the workers need for the
        // apply figure to stand alone.
        while (Ms(spin) < 200) {
        }
        state.ResumeTiming();
        a = std::chrono::steady_clock::now();
        t->WaitForBuilds();
        // The first query after the apply takes the rebuilt colliders into the physics world.
        RaycastHit probe;
        // At x = 30.5 the ball still extends about 17 units either way along z, so the ray meets
        // the planet outside the crater.
        benchmark::DoNotOptimize(Physics::Raycast(Ray({30.5f, 0.5f, -100}, {0, 0, 1}), probe));
        applyMs += Ms(a);
        state.PauseTiming();
        Runtime::Get().Reset();
        state.ResumeTiming();
    }
    const double it = static_cast<double>(state.iterations());
    // The two counts come from the last iteration and are not averaged, since each iteration digs
    // the same hole in the same planet.
    state.counters["blocksRemoved"] = removed;
    state.counters["chunksRebuilt"] = rebuilt;
    state.counters["digMs"] = digMs / it;
    state.counters["snapshotMs"] = refreshMs / it;
    state.counters["applyFrameMs"] = applyMs / it;
    // The edit and the refresh fall in the same frame of a game, so their sum is what that frame
    // pays.
    state.counters["digFrameMs"] = (digMs + refreshMs) / it;
}
BENCHMARK(BM_TerrainDigMainThread)->Unit(benchmark::kMillisecond)->Iterations(5);

// The shape keeps a pointer to tm and does not copy its triangles, so the caller must keep tm
// alive longer than the returned shape.
std::unique_ptr<btBvhTriangleMeshShape> RawBvh(const ChunkMeshData& s, btTriangleMesh& tm) {
    // The bound leaves out an incomplete last triple and also holds for an empty index list.
    for (size_t i = 0; i + 2 < s.indices.size(); i += 3) {
        const glm::vec3 &a = s.vertices[s.indices[i]], &b = s.vertices[s.indices[i + 1]], &c = s.vertices[s.indices[i + 2]];
        tm.addTriangle(btVector3(a.x, a.y, a.z), btVector3(b.x, b.y, b.z), btVector3(c.x, c.y, c.z));
    }
    // The constructor builds the tree at once, so its cost falls inside the caller's timing. The
    // flag asks for quantized, compressed bounds.
    return std::make_unique<btBvhTriangleMeshShape>(&tm, true);
}

void BM_TerrainCollidersVsRawBvh(benchmark::State& state) {
    double ours = 0, raw = 0, mainOnly = 0;
    long triangles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Physics::ResetForTesting();
        BlockTerrain* t = MakeTerrain();
        t->FillSphere({0, 0, 0}, 35, 7);
        t->Refresh();
        state.ResumeTiming();
        // The apply hands each chunk its triangles; the first query builds the shapes.
        auto a = std::chrono::steady_clock::now();
        // Nothing waits for the workers beforehand, so this time includes whatever meshing is
        // still running. The second pass below leaves that out.
        t->WaitForBuilds();
        RaycastHit hit;
        benchmark::DoNotOptimize(Physics::Raycast(Ray({0.5f, 0.5f, -100}, {0, 0, 1}), hit));
        ours += Ms(a);
        // Borrowed pointers to the terrain's own surfaces, valid only until the reset below.
        // Chunks without an applied surface are skipped, and the gathering is in neither measured
        // time.
        std::vector<const ChunkMeshData*> surfaces;
        for (const auto& [key, c] : t->grid().chunks())
            if (const ChunkMeshData* s = t->AppliedSurface(key)) surfaces.push_back(s);
        a = std::chrono::steady_clock::now();
        triangles = 0;
        for (const ChunkMeshData* s : surfaces) {
            // Uses 32-bit indices and three-component vertices. Declared before the shape, so it
            // is destroyed after it.
            btTriangleMesh tm(true, false);
            auto shape = RawBvh(*s, tm);
            triangles += tm.getNumTriangles();
            benchmark::DoNotOptimize(shape.get());
        }
        raw += Ms(a);
        state.PauseTiming();
        // The same again with the workers done first: what the main thread pays in the apply frame.
        Runtime::Get().Reset();
        Physics::ResetForTesting();
        t = MakeTerrain();
        t->FillSphere({0, 0, 0}, 35, 7);
        t->Refresh();
        const auto spin = std::chrono::steady_clock::now();
        // Twice the wait of the dig benchmark, as here the whole planet is being built and not
        // just a few chunks.
        while (Ms(spin) < 400) {
        }
        a = std::chrono::steady_clock::now();
        t->WaitForBuilds();
        benchmark::DoNotOptimize(Physics::Raycast(Ray({0.5f, 0.5f, -100}, {0, 0, 1}), hit));
        mainOnly += Ms(a);
        Runtime::Get().Reset();
        state.ResumeTiming();
    }
    const double it = static_cast<double>(state.iterations());
    state.counters["mainThreadApplyMs"] = mainOnly / it;
    state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["applyAndBvhMs"] = ours / it;
    state.counters["rawBvhMs"] = raw / it;
    // Compares the first pass, waiting included, with the raw builds; mainThreadApplyMs is the
    // figure without the wait.
    state.counters["ratio"] = raw > 0 ? ours / raw : 0;
}
BENCHMARK(BM_TerrainCollidersVsRawBvh)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
