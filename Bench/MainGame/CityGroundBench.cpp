#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <stdexcept>
#include <vector>

#include <glm/geometric.hpp>

#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Terrain/BlockTerrain.h"
#include "MainGame/Scripts/CitySmash/CityGround.h"
#include "MainGame/Scripts/Utils/CityMapFile.h"
#include "MainGame/Scripts/Utils/UltilsFuntion.h"

using namespace Engine;
using CitySmash::CityGround;

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// The calling thread's processor time: on a machine shared with other work the wall clock
// also counts the time the thread waited for a core.
double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

BlockTerrain* FreshGround(const char* name) {
    BlockTerrain* t = GameObject::Create(name)->AddComponent<BlockTerrain>();
    t->looks.resize(23);
    return t;
}

int Solid(const BlockTerrain& t) {
    int n = 0;
    for (const auto& [key, c] : t.grid().chunks()) n += c.solidCount;
    return n;
}

// The carving as written: every offset tested and removed one by one through the public call.
void CarveOffsetByOffset(BlockTerrain& t, glm::vec3 p, float r, float c) {
    const int n = int(r);
    for (int dx = -n; dx <= n; ++dx)
        for (int dy = -n; dy <= n; ++dy)
            for (int dz = -n; dz <= n; ++dz) {
                const float limit = CityGround::CarveLimit(r, c, dy);
                if (glm::length(glm::vec3(float(dx), float(dy), float(dz))) <= limit && p.y + float(dy) > -19) {
                    t.RemoveBlockAtPos(p + glm::vec3(float(dx), float(dy), float(dz)));
                }
            }
}

// The nuclear bomb's carve of the full City ground, main-thread time up to the refresh call,
// against the offset-by-offset loop on a ground of its own in the same run; both must leave the
// same ground.
void BM_CityCarveNuclear(benchmark::State& state) {
    Runtime::Get().Reset();
    std::vector<glm::ivec3> scratch;
    double fast = 0, reference = 0, fastCpu = 0, referenceCpu = 0;
    for (auto _ : state) {
        BlockTerrain* a = FreshGround("A");
        BlockTerrain* b = FreshGround("B");
        CityGround::LayRecipe(*a, MapCityType::City);
        CityGround::LayRecipe(*b, MapCityType::City);
        const double c0 = ThreadCpuMs();
        const auto t0 = Clock::now();
        CityGround::Carve(*a, {0, 0, 0}, 48, 0.22f, scratch);
        const auto t1 = Clock::now();
        const double c1 = ThreadCpuMs();
        CarveOffsetByOffset(*b, {0, 0, 0}, 48, 0.22f);
        const auto t2 = Clock::now();
        const double c2 = ThreadCpuMs();
        fastCpu += c1 - c0;
        referenceCpu += c2 - c1;
        if (Solid(*a) != Solid(*b) || Solid(*a) != 432000 - 27594) throw std::runtime_error("the carvings differ");
        fast += Ms(t0, t1);
        reference += Ms(t1, t2);
        Runtime::Get().Reset();
    }
    const double n = double(state.iterations());
    state.counters["carve_ms"] = fast / n;
    state.counters["reference_ms"] = reference / n;
    state.counters["ratio"] = fast / reference;
    state.counters["carve_cpu_ms"] = fastCpu / n;
    state.counters["reference_cpu_ms"] = referenceCpu / n;
}
BENCHMARK(BM_CityCarveNuclear)->Iterations(10)->Unit(benchmark::kMillisecond);

// The ground work of a city load on the main thread: the ground file read and parsed, then the
// ground laid twice (the load's own steps and the restart it raises), each time the recipe, the
// map's cells and the refresh call.
void BM_CityLoadGround(benchmark::State& state) {
    Runtime::Get().Reset();
    double total = 0, parse = 0, lay = 0, refresh = 0, cpu = 0;
    for (auto _ : state) {
        BlockTerrain* t = FreshGround("Ground");
        const double c0 = ThreadCpuMs();
        const auto t0 = Clock::now();
        GenerateMap::MapGroundData data;
        std::string error;
        if (!CityMapFile::ReadGround(UltilsFuntion::LoadTextFile("MapDataGround/city_1"), data, error)) {
            throw std::runtime_error(error);
        }
        const auto t1 = Clock::now();
        parse += Ms(t0, t1);
        for (int pass = 0; pass < 2; ++pass) {
            const auto a = Clock::now();
            t->Clear();
            CityGround::LayRecipe(*t, MapCityType::City);
            CityGround::ApplyMap(*t, data);
            const auto b = Clock::now();
            t->Refresh();
            const auto c = Clock::now();
            lay += Ms(a, b);
            refresh += Ms(b, c);
        }
        total += Ms(t0, Clock::now());
        cpu += ThreadCpuMs() - c0;
        t->WaitForBuilds();
        Runtime::Get().Reset();
    }
    const double n = double(state.iterations());
    state.counters["load_ms"] = total / n;
    state.counters["load_cpu_ms"] = cpu / n;
    state.counters["parse_ms"] = parse / n;
    state.counters["lay_ms"] = lay / n;
    state.counters["refresh_ms"] = refresh / n;
}
BENCHMARK(BM_CityLoadGround)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
