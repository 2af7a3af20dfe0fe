// A city-sized 3-D frame: 192 ground chunk meshes (55,200 faces) and 3,000 small boxes over 3
// materials, each box with its own colour, drawn offscreen at 450 x 1050 through the renderer,
// against a raw GL loop that issues one draw per mesh with the same program.
#include <benchmark/benchmark.h>

#include "Bench/Engine/BenchGl.h"
#include "Bench/Engine/FrameRatio.h"

#include <chrono>
#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>
#include <memory>
#include <vector>

#include "Engine/Core/Random.h"
#include "Engine/Platform/Backend.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/FrameRenderer.h"
#include "Engine/Render/Light.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/Mesh.h"
#include "Engine/Render/MeshFilter.h"
#include "Engine/Render/MeshPass.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/Render/Shader.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"

using namespace Engine;

namespace {
constexpr int kWidth = 450, kHeight = 1050;
constexpr int kChunks = 192, kFaces = 55200, kBoxes = 3000;
constexpr int kChunkCells = 17;  // 17 x 17 top faces at most per chunk

struct RawMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    GLsizei indices = 0;
    GLenum type = GL_UNSIGNED_SHORT;
    glm::mat4 model{1.0f};
    Color color;
};

struct World {
    std::unique_ptr<Backend> backend;
    bool ok = false;
    GameObject* city = nullptr;  // everything below it, switched off between these benchmarks
    Camera* camera = nullptr;
    Shader shader;
    std::vector<RawMesh> raw;
};

// One chunk: `faces` unit squares facing up on a 17 x 17 grid, coloured by cell.
std::shared_ptr<Mesh> Chunk(int faces, RandomSource& rng) {
    std::vector<glm::vec3> v, n;
    std::vector<Color32> c;
    std::vector<uint32_t> idx;
    for (int f = 0; f < faces; ++f) {
        const float x = static_cast<float>(f % kChunkCells), z = static_cast<float>(f / kChunkCells);
        const float y = static_cast<float>(rng.Range(0, 3)) * 0.25f;
        const Color32 col(static_cast<uint8_t>(rng.Range(60, 200)), static_cast<uint8_t>(rng.Range(120, 220)), 80, 255);
        const auto base = static_cast<uint32_t>(v.size());
        // Seen from above (looking down -y, +z at the top of the view): clockwise.
        for (glm::vec3 p : {glm::vec3(x, y, z), glm::vec3(x, y, z + 1), glm::vec3(x + 1, y, z + 1), glm::vec3(x + 1, y, z)}) {
            v.push_back(p);
            n.push_back({0, 1, 0});
            c.push_back(col);
        }
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    auto m = std::make_shared<Mesh>();
    m->SetVertices(std::move(v));
    m->SetNormals(std::move(n));
    m->SetColors(std::move(c));
    m->SetTriangles(std::move(idx));
    return m;
}

RawMesh Upload(const Mesh& m, const glm::mat4& model, Color color) {
    struct V {
        glm::vec3 p, n;
        glm::vec2 uv;
        Color32 c;
    };
    std::vector<V> verts;
    for (int i = 0; i < m.vertexCount(); ++i) {
        const auto k = static_cast<size_t>(i);
        verts.push_back({m.vertices()[k], m.normals()[k], m.uv().empty() ? glm::vec2(0) : m.uv()[k],
                         m.colors().empty() ? Color32(255, 255, 255, 255) : m.colors()[k]});
    }
    std::vector<uint16_t> idx(m.GetTriangles(0).begin(), m.GetTriangles(0).end());
    RawMesh r;
    r.indices = static_cast<GLsizei>(idx.size());
    r.model = model;
    r.color = color;
    glGenVertexArrays(1, &r.vao);
    glBindVertexArray(r.vao);
    glGenBuffers(1, &r.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, r.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(V)), verts.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &r.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, r.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 2), idx.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(V));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(V, p)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(V, n)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(V, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(V, c)));
    glBindVertexArray(0);
    return r;
}

World& Get() {
    static World w;
    if (w.backend) return w;
    w.ok = BenchGl::OpenOffscreen(w.backend, kWidth, kHeight);
    if (!w.ok) return w;
    RandomSource rng(7);
    RenderSettings::SetAmbientLight(Color(0.21f, 0.23f, 0.26f));
    w.city = GameObject::Create("city");
    Transform* root = w.city->transform();

    auto* camGo = GameObject::Create("cam", root);
    // Far and high enough that the whole city is in view: nothing is culled, as in the raw loop.
    camGo->transform()->SetPosition({0, 420, -420});
    camGo->transform()->LookAt(glm::vec3(0, 0, 0));
    w.camera = camGo->AddComponent<Camera>();
    w.camera->orthographic = false;
    w.camera->fieldOfView = 60;
    w.camera->farClipPlane = 2000;
    GameObject::Create("sun", root)->AddComponent<Light>()->transform()->SetEulerAngles({50, -30, 0});

    // The ground: 16 x 12 chunks of 17 x 17 cells, half of them with one face fewer.
    auto ground = std::make_shared<Material>(MaterialKind::Lit);
    ground->SetUseVertexColor(true);
    int faces = 0;
    for (int i = 0; i < kChunks; ++i) {
        const int f = i % 2 == 0 ? 288 : 287;
        faces += f;
        auto* go = GameObject::Create("chunk", root);
        go->transform()->SetPosition({(i % 16 - 8) * kChunkCells, 0, (i / 16 - 6) * kChunkCells});
        auto mesh = Chunk(f, rng);
        go->AddComponent<MeshFilter>()->sharedMesh = mesh;
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(ground);
        w.raw.push_back(Upload(*mesh, go->transform()->localToWorldMatrix(), Color::white()));
    }
    if (faces != kFaces) std::abort();
    // The boxes: three shared materials, every box coloured through its own copy.
    const std::shared_ptr<Material> mats[3] = {std::make_shared<Material>(), std::make_shared<Material>(),
                                               std::make_shared<Material>()};
    auto cube = Mesh::Builtin("Builtin/Cube");
    for (int i = 0; i < kBoxes; ++i) {
        auto* go = GameObject::Create("box", root);
        go->transform()->SetPosition({rng.Range(-136.0f, 136.0f), rng.Range(0.5f, 3.0f), rng.Range(-102.0f, 102.0f)});
        go->transform()->SetLocalScale(glm::vec3(0.6f));
        go->AddComponent<MeshFilter>()->sharedMesh = cube;
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(mats[i % 3]);
        const Color col(rng.Range(0.2f, 1.0f), rng.Range(0.2f, 1.0f), rng.Range(0.2f, 1.0f), 1);
        r->material()->SetColor(col);
        w.raw.push_back(Upload(*cube, go->transform()->localToWorldMatrix(), col));
    }
    w.shader.Build(MeshPass::vertexShaderSource(), MeshPass::fragmentShaderSource());
    return w;
}

void EngineFrame() {
    FrameRenderer::Render();
    glFinish();
}

// The reference: what a hand-written loop would do, one draw per mesh with per-draw
// attributes for the model matrix and colour, same program, same state.
void RawFrame(World& w) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, kWidth, kHeight);
    glDepthMask(GL_TRUE);
    glClearColor(0.19f, 0.3f, 0.47f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    w.shader.Use();
    w.shader.SetMatrix(w.shader.Uniform("uViewProj"), w.camera->projectionMatrix() * w.camera->worldToCameraMatrix());
    const glm::vec3 to = -Light::main()->transform()->forward();
    glUniform3f(w.shader.Uniform("uToLight"), to.x, to.y, to.z);
    glUniform3f(w.shader.Uniform("uLightColor"), 1, 1, 1);
    const Color& a = RenderSettings::ambientLight();
    glUniform3f(w.shader.Uniform("uAmbient"), a.r, a.g, a.b);
    glUniform1i(w.shader.Uniform("uLit"), 1);
    glActiveTexture(GL_TEXTURE0);
    static std::unique_ptr<Texture2D> white;  // untextured, as the engine's materials here
    if (!white) {
        white = std::make_unique<Texture2D>(1, 1);
        white->Fill({255, 255, 255, 255});
    }
    white->Bind();
    const int uVertexColor = w.shader.Uniform("uVertexColor");
    for (size_t i = 0; i < w.raw.size(); ++i) {
        const RawMesh& m = w.raw[i];
        glUniform1i(uVertexColor, i < static_cast<size_t>(kChunks) ? 1 : 0);
        glBindVertexArray(m.vao);
        for (int c = 0; c < 4; ++c) glVertexAttrib4fv(4 + c, glm::value_ptr(m.model[c]));
        glVertexAttrib4f(8, m.color.r, m.color.g, m.color.b, m.color.a);
        glDrawElements(GL_TRIANGLES, m.indices, m.type, nullptr);
    }
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glFinish();
}

// The city is drawn only while its benchmarks run, so the other drawing benchmarks of this
// binary see their own scene alone.
struct CityShown {
    World& w;
    explicit CityShown(World& world) : w(world) { w.city->SetActive(true); }
    ~CityShown() { w.city->SetActive(false); }
};
} // namespace

static void BM_CityFrame(benchmark::State& state) {
    World& w = Get();
    if (!BenchFrames::HasContext(state, w.ok)) return;
    CityShown shown(w);
    EngineFrame();  // uploads happen once
    double submit = 0;  // the engine's own part: culling, sorting, grouping and issuing the calls
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        FrameRenderer::Render();
        submit += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        glFinish();
    }
    state.counters["submitMs"] = 1000 * submit / static_cast<double>(state.iterations());
    state.counters["drawCalls"] = FrameRenderer::lastDrawCalls();
    state.counters["renderers"] = MeshPass::lastDrawn();
}
BENCHMARK(BM_CityFrame)->Unit(benchmark::kMillisecond);

static void BM_RawOneDrawPerMesh(benchmark::State& state) {
    World& w = Get();
    if (!BenchFrames::HasContext(state, w.ok)) return;
    CityShown shown(w);
    for (auto _ : state) RawFrame(w);
    state.counters["drawCalls"] = static_cast<double>(w.raw.size());
}
BENCHMARK(BM_RawOneDrawPerMesh)->Unit(benchmark::kMillisecond);

// Both in the same run, alternating, so the ratio holds on any machine.
static void BM_CityRatioEngineOverRaw(benchmark::State& state) {
    World& w = Get();
    if (!BenchFrames::HasContext(state, w.ok)) return;
    CityShown shown(w);
    EngineFrame();
    BenchFrames::RunRatio(state, [] { EngineFrame(); }, [&] { RawFrame(w); });
    state.counters["drawCalls"] = FrameRenderer::lastDrawCalls();
}
BENCHMARK(BM_CityRatioEngineOverRaw)->Unit(benchmark::kMillisecond)->Iterations(10);
