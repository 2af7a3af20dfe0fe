// The planet mode's hot paths: DestroyAtPos without refresh on Earth at the weapons' radii,
// against the same ball loop over a dense array of 16-bit ids in the same run; and the main
// thread's cost of SwitchPlanet(0) (the sphere step) and of Earth's surface step (its rays).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "Engine/Core/Random.h"
#include "Engine/Physics3D/Physics.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Terrain/BlockTerrain.h"
#include "MainGame/Scripts/GameLogic/Planet/PlanetDraws.h"
#include "MainGame/Scripts/GameLogic/Planet/PlanetRecipes.h"
#include "MainGame/Scripts/GameLogic/PixelPlanetMgr.h"
#include "MainGame/Scripts/Manager/LayermaskMgr.h"

using namespace Engine;

namespace {

double Ms(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

struct Planet {
    PixelPlanetMgr* mgr = nullptr;
    BlockTerrain* terrain = nullptr;
};

// Builds an empty planet on a freshly reset runtime, so pointers from an earlier call must not be
// used afterwards. The root stays inactive until the terrain child and its 17 looks are in place,
// and only then is the manager activated over them.
Planet MakePlanet() {
    Runtime::Get().Reset();
    Physics::ResetForTesting();
    LayermaskMgr::RegisterLayers();
    Random::InitState(7);
    auto* root = GameObject::Create("PixelPlanetMgr");
    root->SetActive(false);
    auto* planet = GameObject::Create("Planet");
    planet->transform()->SetParent(root->transform(), false);
    Planet p;
    p.terrain = planet->AddComponent<BlockTerrain>();
    p.terrain->looks.assign(17, BlockLook{});
    p.mgr = root->AddComponent<PixelPlanetMgr>();
    root->SetActive(true);
    return p;
}

// The reference: the same ball over a dense 128^3 array of ids around the origin.
struct DenseIds {
    // Cell coordinates from -64 to 63 are shifted by kHalf to 0 to 127. Nothing is clamped, so the
    // caller must keep the whole ball in that range; the largest one here reaches 30 + 13 + 64 =
    // 107.
    static constexpr int kSide = 128, kHalf = 64;
    std::vector<int16_t> cells = std::vector<int16_t>(size_t(kSide) * kSide * kSide, 5);
    void Destroy(glm::vec3 p, float r) {
        const int n = static_cast<int>(r);
        // Floor, not a cast, picks the cell for negative coordinates: -28.2 belongs to cell -29,
        // while a cast would give -28.
        const int bx = int(std::floor(p.x)), by = int(std::floor(p.y)), bz = int(std::floor(p.z));
        for (int x = -n; x <= n; ++x)
            for (int y = -n; y <= n; ++y)
                for (int z = -n; z <= n; ++z)
                    if (std::sqrt(float(x * x + y * y + z * z)) <= r) {
                        const int cx = bx + x + kHalf, cy = by + y + kHalf, cz = bz + z + kHalf;
                        cells[size_t(cx + kSide * (cy + kSide * cz))] = -1;
                    }
    }
};

// The argument is the radius in hundredths, so 1324 means 13.24. The counters come from the
// function's own clock readings, summed over the iterations and divided by the number of calls.
void BM_PlanetDestroyAtPosVsDenseArray(benchmark::State& state) {
    const float radius = float(state.range(0)) / 100.f;
    Planet p = MakePlanet();
    double ours = 0, dense = 0;
    int calls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        p.terrain->Clear();
        // Each iteration carves a newly laid sphere and a newly filled array; otherwise later
        // rounds would hit cells that are already gone. Waiting for the builds keeps their work
        // from overlapping the timed calls.
        PlanetRecipes(*p.terrain, PlanetDraws::Shared()).SphereStep(0);
        p.terrain->WaitForBuilds();
        DenseIds ref;
        state.ResumeTiming();
        // Points on and under the surface, as the weapons hit it.
        const glm::vec3 points[] = {{30.5f, 0.5f, 0.5f}, {0.5f, -28.2f, 3.1f}, {-5.5f, 10.5f, -29.7f}, {20.1f, 20.2f, 0.3f}};
        auto a = std::chrono::steady_clock::now();
        // The false leaves out the refresh, so that both sides are compared on removing cells.
        for (const glm::vec3& q : points) p.mgr->DestroyAtPos(q, radius, false);
        ours += Ms(a);
        a = std::chrono::steady_clock::now();
        for (const glm::vec3& q : points) ref.Destroy(q, radius);
        dense += Ms(a);
        // Makes the array count as used, so the compiler can't drop the reference loop's writes.
        benchmark::DoNotOptimize(ref.cells.data());
        calls += 4;
    }
    state.counters["msPerCall"] = ours / calls;
    state.counters["denseMsPerCall"] = dense / calls;
    state.counters["ratio"] = dense > 0 ? ours / dense : 0;
    Runtime::Get().Reset();
}
BENCHMARK(BM_PlanetDestroyAtPosVsDenseArray)->Arg(300)->Arg(600)->Arg(900)->Arg(1324)->Unit(benchmark::kMillisecond)->Iterations(10);

// Every iteration makes its own planet, so the switch starts from an empty terrain each time. The
// surface step then works on the sphere the switch has laid, so the two can't change places.
void BM_PlanetSwitchAndSurfaceStep(benchmark::State& state) {
    double switchMs = 0, surfaceMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Planet p = MakePlanet();
        state.ResumeTiming();
        auto a = std::chrono::steady_clock::now();
        p.mgr->SwitchPlanet(0);
        switchMs += Ms(a);
        state.PauseTiming();
        // The switch is timed without waiting for its builds; they are finished here, off the
        // clock, so they don't weigh on the surface step's time.
        p.terrain->WaitForBuilds();
        state.ResumeTiming();
        a = std::chrono::steady_clock::now();
        PlanetRecipes(*p.terrain, PlanetDraws::Shared()).SurfaceStep(0);
        surfaceMs += Ms(a);
        state.PauseTiming();
        Runtime::Get().Reset();
        state.ResumeTiming();
    }
    const double it = static_cast<double>(state.iterations());
    state.counters["switchMs"] = switchMs / it;
    state.counters["surfaceStepMs"] = surfaceMs / it;
}
BENCHMARK(BM_PlanetSwitchAndSurfaceStep)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
