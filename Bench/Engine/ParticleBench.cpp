// 2,000 live particles in 10 systems (a city with its fires burning), simulated in the frame
// loop and drawn offscreen through the renderer, against a plain loop that moves the same number
// of particles, writes their quads into one vertex buffer and draws it with one raw GL call.
#include <benchmark/benchmark.h>

#include "Bench/Engine/BenchGl.h"
#include "Bench/Engine/FrameRatio.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <vector>

#include "Engine/Core/Random.h"
#include "Engine/Effects/ParticleSystem.h"
#include "Engine/Platform/Backend.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/FrameRenderer.h"
#include "Engine/Render/Shader.h"
#include "Engine/Render/SpriteBatch.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"

using namespace Engine;

namespace {
constexpr int kSystems = 10;
constexpr int kPerSystem = 200;
// The raw loop sizes its buffers from this product: 2,000 particles make 8,000 vertices and 12,000
// indices.
constexpr int kParticles = kSystems * kPerSystem;
constexpr int kWidth = 540, kHeight = 1260;
constexpr double kFrame = 1.0 / 60;

// One particle of the plain loop. The lifetime is 1 s for all of them, and the starting ages are
// spread over that second, so respawns spread over many frames instead of falling together.
struct RawParticle {
    glm::vec3 position, velocity;
    float age, lifetime;
};

// Holds both sides of the comparison. Get fills it once and the four benchmarks share it, so
// particles keep the state the previous benchmark left them in.
struct World {
    std::unique_ptr<Backend> backend;
    bool ok = false;
    std::vector<ParticleSystem*> systems;
    // The raw reference.
    Shader shader;
    int uMatrix = -1;
    glm::mat4 toClip{1.0f};
    unsigned vao = 0, vbo = 0, ibo = 0;
    std::unique_ptr<Texture2D> texture;
    std::vector<RawParticle> raw;
    std::vector<SpriteVertex> vertices;
    // BuildBillboards receives only a bare pointer to this storage, so it must have room for the
    // largest system, at four vertices per particle. Each system overwrites the quads of the one
    // before.
    std::vector<SpriteVertex> built = std::vector<SpriteVertex>(4 * 1000);  // one system at its maxParticles
    RandomSource rng{3};
};

// The static world is built on the first call, and a set backend marks it as built. If no context
// opens, it returns before any object or GL resource exists, so callers must check ok before they
// draw or read counters.
World& Get() {
    static World w;
    if (w.backend) return w;
    w.ok = BenchGl::OpenOffscreen(w.backend, kWidth, kHeight);
    if (!w.ok) return w;
    Random::InitState(5);
    auto* camGo = GameObject::Create("cam");
    camGo->transform()->SetPosition({0, 0, -10});
    camGo->AddComponent<Camera>()->orthographicSize = 6.3f;
    auto tex = std::make_shared<Texture2D>(16, 16);
    tex->Fill({255, 255, 255, 255});
    for (int i = 0; i < kSystems; ++i) {
        GameObject* go = GameObject::Create("Fire");
        // The object stays inactive until its component is fully set up, so the system does not
        // start with default settings.
        go->SetActive(false);
        // Two rows of five: system 7 is column 2 of row 1, which puts it at x = 0, y = 1.
        go->transform()->SetPosition({(i % 5) * 1.1f - 2.2f, (i / 5) * 4.0f - 3.0f, 0});
        go->transform()->SetEulerAngles({-90, 0, 0});
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->main.startLifetime = 1;
        ps->main.startSpeed = 1.5f;
        ps->main.startSize = 0.3f;
        ps->main.simulationSpace = ParticleSimulationSpace::World;
        // At 200 births a second and a life of one second, each system settles near 200 live
        // particles, which gives the 2,000 that the raw loop moves.
        ps->emission.rateOverTime = kPerSystem;
        ps->shape.radius = 0.3f;
        ps->colorOverLifetime.enabled = true;
        ps->colorOverLifetime.color = Gradient::Fade(Color(1, 0.8f, 0.3f, 1), Color(0.8f, 0.1f, 0, 0));
        ps->texture = tex;
        go->SetActive(true);
        w.systems.push_back(ps);
    }
    // 120 steps are 2 s of game time, twice a particle's life, so deaths already balance births
    // when measuring starts.
    for (int i = 0; i < 120; ++i) Runtime::Get().Step(kFrame);  // to the steady count

    const char* vs = "#version 330 core\nlayout(location=0) in vec3 p; layout(location=1) in vec2 uv;"
                     " layout(location=2) in vec4 c; uniform mat4 m; out vec2 v; out vec4 col;"
                     " void main(){ v = uv; col = c; gl_Position = m * vec4(p, 1.0); }";
    const char* fs = "#version 330 core\nin vec2 v; in vec4 col; uniform sampler2D t; out vec4 o;"
                     " void main(){ o = texture(t, v) * col; }";
    w.shader.Build(vs, fs);
    w.uMatrix = w.shader.Uniform("m");
    // Matches the engine camera: half the height is 6.3 units and half the width is 6.3 * 540 /
    // 1260 = 2.7, so x = 2.7 lands on the clip edge at 1.
    w.toClip = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f / (6.3f * kWidth / kHeight), 1.0f / 6.3f, 1.0f));
    w.raw.resize(kParticles);
    for (int i = 0; i < kParticles; ++i) {
        w.raw[static_cast<size_t>(i)] = {{w.rng.Range(-3.0f, 3.0f), w.rng.Range(-4.0f, 4.0f), 0},
                                         {0, 1.5f, 0},
                                         w.rng.Range(0.0f, 1.0f),
                                         1};
    }
    w.vertices.resize(kParticles * 4);
    std::vector<uint32_t> idx;
    for (uint32_t q = 0; q < kParticles; ++q) {
        // Two triangles share the diagonal from corner 0 to corner 2. Quad 2 gets 8, 9, 10, 8, 10,
        // 11.
        for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(4 * q + k);
    }
    // No vertex data is passed here because RawFrame uploads it anew each frame. The indices never
    // change, so they are given once.
    BenchGl::SpriteQuadBuffers(w.vao, w.vbo, w.ibo, w.vertices.size(), nullptr, GL_STREAM_DRAW, idx);
    w.texture = std::make_unique<Texture2D>(16, 16);
    w.texture->Fill({255, 255, 255, 255});
    return w;
}

int LiveParticles(const World& w) {
    int n = 0;
    for (const ParticleSystem* ps : w.systems) n += ps->particleCount();
    return n;
}

// One frame of the game loop: simulation in the late phase, then the cameras' drawing.
void EngineFrame() {
    Runtime::Get().Step(kFrame);
    FrameRenderer::Render();
    // Waits for the GPU to finish, so the measured time covers the drawing and not just the
    // queuing of commands.
    glFinish();
}

// Ages, respawns and moves each particle, then writes its four corners on the CPU. It makes no GL
// call, which lets the CPU-only ratio use it alone.
void RawUpdate(World& w) {
    const float dt = static_cast<float>(kFrame);
    // Half of the 0.3 start size given to the engine's systems.
    const float h = 0.15f;
    for (size_t i = 0; i < w.raw.size(); ++i) {
        RawParticle& p = w.raw[i];
        p.age += dt;
        // Resetting the age before the colour is computed keeps age / lifetime below 1. A
        // respawned particle still moves in the same step.
        if (p.age >= p.lifetime) {
            p.age = 0;
            p.position = {w.rng.Range(-3.0f, 3.0f), w.rng.Range(-4.0f, 4.0f), 0};
        }
        p.position += p.velocity * dt;
        // Same end colours as the engine's gradient. Halfway through its life a particle is (0.9,
        // 0.45, 0.15) with alpha 0.5.
        const Color32 c = Color::Lerp(Color(1, 0.8f, 0.3f, 1), Color(0.8f, 0.1f, 0, 0), p.age / p.lifetime).ToColor32();
        SpriteVertex* v = &w.vertices[4 * i];
        // The corners run around the quad from the lower left, the order the index pattern relies
        // on.
        v[0] = {p.position + glm::vec3(-h, -h, 0), {0, 0}, c};
        v[1] = {p.position + glm::vec3(h, -h, 0), {1, 0}, c};
        v[2] = {p.position + glm::vec3(h, h, 0), {1, 1}, c};
        v[3] = {p.position + glm::vec3(-h, h, 0), {0, 1}, c};
    }
}

void RawFrame(World& w) {
    RawUpdate(w);
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    w.shader.Use();
    w.shader.SetMatrix(w.uMatrix, w.toClip);
    glActiveTexture(GL_TEXTURE0);
    w.texture->Bind();
    glBindVertexArray(w.vao);
    // Binding the vertex array does not restore the GL_ARRAY_BUFFER binding, so the upload below
    // needs this one.
    glBindBuffer(GL_ARRAY_BUFFER, w.vbo);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(w.vertices.size() * sizeof(SpriteVertex)), w.vertices.data());
    // The null pointer is offset 0 into the index buffer recorded in the bound vertex array.
    glDrawElements(GL_TRIANGLES, kParticles * 6, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    glFinish();
}

// The systems simulated and their billboards built, without drawing.
void EngineSimulateAndBuild(World& w) {
    for (ParticleSystem* ps : w.systems) {
        ps->Simulate(static_cast<float>(kFrame));
        ps->BuildBillboards({1, 0, 0}, {0, 1, 0}, w.built.data());
    }
}

} // namespace

static void BM_ParticlesSimulatedAndDrawn(benchmark::State& state) {
    World& w = Get();
    if (!BenchFrames::HasContext(state, w.ok)) return;
    for (auto _ : state) EngineFrame();
    state.counters["particles"] = LiveParticles(w);
    state.counters["drawCalls"] = FrameRenderer::lastDrawCalls();
}
BENCHMARK(BM_ParticlesSimulatedAndDrawn)->Unit(benchmark::kMillisecond);

static void BM_RawParticlesOneBuffer(benchmark::State& state) {
    World& w = Get();
    if (!BenchFrames::HasContext(state, w.ok)) return;
    for (auto _ : state) RawFrame(w);
    state.counters["particles"] = kParticles;
}
BENCHMARK(BM_RawParticlesOneBuffer)->Unit(benchmark::kMillisecond);

// Both in the same run, alternating, so the ratio holds on any machine.
static void BM_ParticleRatioEngineOverRaw(benchmark::State& state) {
    World& w = Get();
    if (!BenchFrames::HasContext(state, w.ok)) return;
    BenchFrames::RunRatio(state, [] { EngineFrame(); }, [&] { RawFrame(w); });
    state.counters["particles"] = LiveParticles(w);
}
BENCHMARK(BM_ParticleRatioEngineOverRaw)->Unit(benchmark::kMillisecond)->Iterations(40);

// The CPU side alone: simulation and billboards against the raw update, no GL.
static void BM_ParticleCpuRatioEngineOverRaw(benchmark::State& state) {
    World& w = Get();
    if (!BenchFrames::HasContext(state, w.ok)) return;
    // Both sides end with finished quad vertices in memory, so the ratio compares the same amount
    // of output.
    BenchFrames::RunRatio(state, [&] { EngineSimulateAndBuild(w); }, [&] { RawUpdate(w); });
    state.counters["particles"] = LiveParticles(w);
}
BENCHMARK(BM_ParticleCpuRatioEngineOverRaw)->Unit(benchmark::kMillisecond)->Iterations(200);
