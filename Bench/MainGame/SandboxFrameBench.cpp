// The sandbox's whole late phase (pass on a worker, slot sprites, colour job in batches of 64,
// texture upload to an offscreen GL context) on the standard mixed board, per frame, beside the
// pass run alone on the same board. Counters are milliseconds per frame (median and p99).

#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "Bench/SandboxBoards/SandboxBoards.h"
#include "Engine/Core/Random.h"
#include "Engine/Platform/Backend.h"
#include "Engine/Platform/PresentationSetup.h"
#include "Engine/Render/Graphics.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Scene/GameObject.h"
#include "MainGame/Scripts/GameLogic/GridMgr.h"

namespace {

using Clock = std::chrono::steady_clock;
// Frames 0 to 29 run but are left out of the samples, so first-use costs don't weigh on the median
// and p99.
constexpr int kWarmUp = 30;
constexpr int kFrames = 300;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Spread {
    double median = 0;
    double p99 = 0;
};

// Takes the samples by value because sorting destroys frame order, and the late-phase bench still
// pairs its colour and upload samples by index after reporting them.
Spread Measure(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    if (v.empty()) {
        return {};
    }
    // With 300 samples the median is entry 150, the upper of the two middle ones, and p99 is entry
    // 297. The min keeps the index inside the vector.
    return {v[v.size() / 2], v[std::min(v.size() - 1, (v.size() * 99) / 100)]};
}

void Report(benchmark::State& state, const char* name, const std::vector<double>& samples)
{
    const Spread s = Measure(samples);
    state.counters[std::string(name) + "_med_ms"] = s.median;
    state.counters[std::string(name) + "_p99_ms"] = s.p99;
}

// One offscreen GL context for the whole run (none on a machine without EGL: no upload cost).
Engine::Backend* Gl()
{
    static std::unique_ptr<Engine::Backend> backend = [] {
        Engine::RegisterPresentation();
        auto b = Engine::Backend::Create(Engine::BackendKind::Offscreen);
        Engine::WindowSettings s;
        s.width = 64;
        s.height = 64;
        // A failed Init leaves the static pointer null for the rest of the run, so the context is
        // tried once and callers test for null.
        if (!b->Init(s)) {
            b.reset();
        }
        return b;
    }();
    return backend.get();
}

SandboxBoardSize SizeOf(int64_t cells) { return cells >= 250000 ? kSandboxBoard250k : kSandboxBoard100k; }

void BM_SandboxLatePhase(benchmark::State& state)
{
    // Asked for before the loop, so creating the context isn't part of a timed frame.
    const bool gl = Gl() != nullptr;
    const SandboxBoardSize size = SizeOf(state.range(0));
    Engine::Random::InitState(7);
    Engine::GameObject* object = Engine::GameObject::Create("GridMgr");
    GridMgr* grid = object->AddComponent<GridMgr>();
    grid->BuildBoard({0, 0}, static_cast<float>(size.width) / 50.0f, static_cast<float>(size.height) / 50.0f);
    // Kind, size and last argument match those in BM_SandboxPassAlone; change them together or the
    // two pass figures stop being comparable.
    FillSandboxBoard(grid->Board(), SandboxBoardKind::Mixed, size, 1);

    std::vector<double> whole, pass, sprites, colour, upload;
    int frame = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        grid->RunSimulation();
        const auto t1 = Clock::now();
        grid->MoveSlotSprites();
        const auto t2 = Clock::now();
        grid->ApplyColourJob();
        const auto t3 = Clock::now();
        grid->UploadTexture();
        // GL may queue the upload and return early. Waiting here charges the work to this frame's
        // upload time, and it needs a current context.
        if (gl) {
            glFinish();
        }
        const auto t4 = Clock::now();
        if (frame++ >= kWarmUp) {
            whole.push_back(Ms(t4 - t0));
            pass.push_back(Ms(t1 - t0));
            sprites.push_back(Ms(t2 - t1));
            colour.push_back(Ms(t3 - t2));
            upload.push_back(Ms(t4 - t3));
        }
    }
    Report(state, "frame", whole);
    Report(state, "pass", pass);
    Report(state, "sprites", sprites);
    Report(state, "colour", colour);
    Report(state, "upload", upload);
    // The two steps are added frame by frame before the median is taken, since the sum of two
    // medians is not in general the median of the sums.
    std::vector<double> colourAndUpload(colour.size());
    for (size_t i = 0; i < colour.size(); ++i) {
        colourAndUpload[i] = colour[i] + upload[i];
    }
    const Spread cu = Measure(colourAndUpload);
    const Spread p = Measure(pass);
    state.counters["colour_upload_over_pass"] = p.median > 0 ? cu.median / p.median : 0;
    state.counters["gl"] = gl ? 1 : 0;
    state.counters["cells"] = static_cast<double>(grid->Board().MaxTile());
    // Comes after the last read of the board, as the grid goes with its object. Each board size
    // then starts with a new one.
    Engine::Object::DestroyImmediate(object);
}

void BM_SandboxPassAlone(benchmark::State& state)
{
    const SandboxBoardSize size = SizeOf(state.range(0));
    auto sandbox = MakeSandboxBoard(SandboxBoardKind::Mixed, size, 1);
    std::vector<double> pass;
    int frame = 0;
    int32_t rd = 1;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        sandbox->board().RunPass(rd);
        const auto t1 = Clock::now();
        // Steps through 1 to 99999 and then starts over: 1 gives 2, and 99999 gives 0 + 1 = 1, so
        // 0 is never passed.
        rd = rd % 99999 + 1;
        if (frame++ >= kWarmUp) {
            pass.push_back(Ms(t1 - t0));
        }
    }
    Report(state, "pass", pass);
}

// The fixed count yields exactly 300 samples after the warm-up. Left to choose, the library could
// stop within the first 30 frames and leave nothing to report.
BENCHMARK(BM_SandboxLatePhase)->Arg(100000)->Arg(250000)->Iterations(kWarmUp + kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SandboxPassAlone)->Arg(100000)->Arg(250000)->Iterations(kWarmUp + kFrames)->Unit(benchmark::kMillisecond);

} // namespace
