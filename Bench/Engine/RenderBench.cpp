// 10,000 sprites of one texture plus a screen of UI, drawn offscreen through the renderer,
// against the same number of quads drawn by one raw GL call from a prebuilt buffer.
#include <benchmark/benchmark.h>

#include "Bench/Engine/BenchGl.h"
#include "Bench/Engine/FrameRatio.h"

#include <epoxy/gl.h>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Platform/Backend.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/FrameRenderer.h"
#include "Engine/Render/Graphics.h"
#include "Engine/Render/Shader.h"
#include "Engine/Render/SpriteBatch.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/GridLayoutGroup.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UISystem.h"

using namespace Engine;

namespace {
constexpr int kSprites = 10000;
constexpr int kWidth = 540, kHeight = 1260;

// Built once by Get and shared by the three benchmarks. Nothing in it changes between frames, so
// every frame draws the same picture.
struct World {
    std::unique_ptr<Backend> backend;
    bool ok = false;
    int uiQuads = 0;
    // The raw reference.
    Shader shader;
    unsigned vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    std::unique_ptr<Texture2D> texture;
};

// Builds the engine's scene and the raw buffers on the first call and returns the same world
// afterwards. The context must open first, since the textures, shader and buffers below need it;
// on failure ok stays false and nothing else is created.
World& Get() {
    static World w;
    if (w.backend) return w;
    w.ok = BenchGl::OpenOffscreen(w.backend, kWidth, kHeight);
    if (!w.ok) return w;
    UISystem::InstallDrawing();

    auto* camGo = GameObject::Create("cam");
    camGo->transform()->SetPosition({0, 0, -10});
    camGo->AddComponent<Camera>()->orthographicSize = 6.3f;
    auto tex = std::make_shared<Texture2D>(16, 16, FilterMode::Point);
    tex->Fill({255, 255, 255, 255});
    // 16 pixels at 64 per unit make a sprite 0.25 units wide. All the sprites share this one, and
    // with it the texture.
    auto sprite = Sprite::Create(tex, {0.5f, 0.5f}, 64);
    for (int i = 0; i < kSprites; ++i) {
        auto* sr = GameObject::Create("s")->AddComponent<SpriteRenderer>();
        sr->sprite = sprite;
        // The three remainders give neighbours different colours, and the pattern repeats only
        // after 7 * 11 * 13 = 1,001 sprites. Alpha stays 1.
        sr->SetColor(Color((i % 7) / 7.0f, (i % 11) / 11.0f, (i % 13) / 13.0f, 1));
        // A grid of 100 by 100 over the camera's view. Sprite 250 is column 50 of row 2, at x = 0
        // and y = -6.048. The columns are 0.054 apart, far less than a sprite's width, so
        // neighbours overlap heavily.
        sr->transform()->SetPosition({(i % 100) * 0.054f - 2.7f, (i / 100) * 0.126f - 6.3f, 0});
    }
    // A screen of UI: a panel, a grid of 48 icons and 12 labels.
    auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    auto* panel = GameObject::Create("panel", canvas->transform());
    panel->AddComponent<RectTransform>()->Stretch(10, 10, 10, 10);
    panel->AddComponent<Image>()->SetColor(Color(0, 0, 0, 0.3f));
    panel->AddComponent<GridLayoutGroup>()->cellSize = {80, 80};
    for (int i = 0; i < 48; ++i) {
        auto* icon = GameObject::Create("icon", panel->transform());
        // No size is set here, as the panel's grid gives its children cells of 80 by 80.
        icon->AddComponent<RectTransform>();
        icon->AddComponent<Image>();
    }
    for (int i = 0; i < 12; ++i) {
        auto* go = GameObject::Create("label", canvas->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetSizeDelta({500, 60});
        // Measured from the lower left corner, the labels are centred at x = 270, half the width,
        // and climb from y = 100 to 1,090 in steps of 90.
        rt->SetAnchoredPosition({270, 100 + i * 90.0f});
        auto* t = go->AddComponent<Text>();
        t->SetText("Label number " + std::to_string(i));
        t->fontSize = 36;
    }
    // Computed, not read back from the renderer: one panel, 48 icons, and 15 characters for each
    // label, the length of "Label number 10". That makes 229.
    w.uiQuads = 1 + 48 + 12 * 15;

    // The reference: every quad prebuilt in one buffer, drawn with one call.
    const char* vs = "#version 330 core\nlayout(location=0) in vec3 p; layout(location=1) in vec2 uv;"
                     " layout(location=2) in vec4 c; out vec2 v; out vec4 col;"
                     " void main(){ v = uv; col = c; gl_Position = vec4(p, 1.0); }";
    const char* fs = "#version 330 core\nin vec2 v; in vec4 col; uniform sampler2D t; out vec4 o;"
                     " void main(){ o = texture(t, v) * col; }";
    w.shader.Build(vs, fs);
    const int quads = kSprites + w.uiQuads;
    std::vector<SpriteVertex> verts;
    std::vector<uint32_t> idx;
    verts.reserve(static_cast<size_t>(quads) * 4);
    // The same quads as the sprites: 0.25 units wide on the same grid, in clip space.
    const float halfW = 6.3f * kWidth / kHeight, halfH = 6.3f;
    for (int i = 0; i < quads; ++i) {
        // The quads beyond the sprites wrap round to the first cells, so quad 10,000 lies on top
        // of quad 0. They stand in for the UI by number, not by place or size.
        const int k = i % kSprites;
        const float cx = ((k % 100) * 0.054f - 2.7f) / halfW, cy = ((k / 100) * 0.126f - 6.3f) / halfH;
        const float hx = 0.125f / halfW, hy = 0.125f / halfH;
        // Taken before the four corners are added, so it is the index of the quad's first vertex.
        const uint32_t b = static_cast<uint32_t>(verts.size());
        verts.push_back({{cx - hx, cy - hy, 0}, {0, 0}, {255, 255, 255, 255}});
        verts.push_back({{cx + hx, cy - hy, 0}, {1, 0}, {255, 255, 255, 255}});
        verts.push_back({{cx + hx, cy + hy, 0}, {1, 1}, {255, 255, 255, 255}});
        verts.push_back({{cx - hx, cy + hy, 0}, {0, 1}, {255, 255, 255, 255}});
        for (uint32_t q : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(b + q);
    }
    // 10,229 quads at six indices each give 61,374.
    w.indexCount = static_cast<GLsizei>(idx.size());
    BenchGl::SpriteQuadBuffers(w.vao, w.vbo, w.ibo, verts.size(), verts.data(), GL_STATIC_DRAW, idx);
    w.texture = std::make_unique<Texture2D>(16, 16);
    w.texture->Fill({255, 255, 255, 255});
    return w;
}

// The runtime is not stepped, so this times the renderer alone. The finish makes the time include
// the GPU's work.
void EngineFrame() {
    FrameRenderer::Render();
    glFinish();
}

// Sets all the state it depends on each frame, because in the ratio benchmark engine frames run in
// between. No vertex is uploaded here, so the CPU has almost nothing to do.
void RawFrame(World& w) {
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    w.shader.Use();
    glActiveTexture(GL_TEXTURE0);
    w.texture->Bind();
    glBindVertexArray(w.vao);
    glDrawElements(GL_TRIANGLES, w.indexCount, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    glFinish();
}

} // namespace

static void BM_SpritesAndUI(benchmark::State& state) {
    World& w = Get();
    if (!BenchFrames::HasContext(state, w.ok)) return;
    EngineFrame();  // atlases and uploads happen once
    for (auto _ : state) EngineFrame();
    state.counters["drawCalls"] = FrameRenderer::lastDrawCalls();
    state.counters["quads"] = kSprites + w.uiQuads;
}
BENCHMARK(BM_SpritesAndUI)->Unit(benchmark::kMillisecond);

static void BM_RawQuadsOneCall(benchmark::State& state) {
    World& w = Get();
    if (!BenchFrames::HasContext(state, w.ok)) return;
    for (auto _ : state) RawFrame(w);
    // A constant, as RawFrame issues exactly one draw call.
    state.counters["drawCalls"] = 1;
}
BENCHMARK(BM_RawQuadsOneCall)->Unit(benchmark::kMillisecond);

// Both in the same run, alternating, so the ratio holds on any machine.
static void BM_RatioEngineOverRaw(benchmark::State& state) {
    World& w = Get();
    if (!BenchFrames::HasContext(state, w.ok)) return;
    BenchFrames::RunRatio(state, [] { EngineFrame(); }, [&] { RawFrame(w); });
    // Raw frames do not go through FrameRenderer, so this still describes the last engine frame.
    state.counters["drawCalls"] = FrameRenderer::lastDrawCalls();
}
BENCHMARK(BM_RatioEngineOverRaw)->Unit(benchmark::kMillisecond)->Iterations(6);
