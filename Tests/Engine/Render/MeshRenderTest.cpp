#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "Engine/Platform/Screen.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/FrameRenderer.h"
#include "Engine/Render/Light.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/Mesh.h"
#include "Engine/Render/MeshFilter.h"
#include "Engine/Render/MeshPass.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/Render/RenderTexture.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"
#include "Tests/Engine/Render/OffscreenGL.h"

using namespace Engine;

namespace {
std::shared_ptr<Material> Mat(Color c, MaterialKind kind = MaterialKind::Lit) {
    auto m = std::make_shared<Material>(kind);
    m->SetColor(c);
    return m;
}

MeshRenderer* Box(glm::vec3 at, std::shared_ptr<Material> mat, std::shared_ptr<Mesh> mesh = Mesh::Builtin("Builtin/Cube")) {
    auto* go = GameObject::Create("box");
    go->transform()->SetPosition(at);
    go->AddComponent<MeshFilter>()->sharedMesh = std::move(mesh);
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(std::move(mat));
    return r;
}

Camera* MakeCamera(glm::vec3 at, bool orthographic, float size) {
    auto* go = GameObject::Create("cam");
    go->transform()->SetPosition(at);
    auto* cam = go->AddComponent<Camera>();
    cam->orthographic = orthographic;
    cam->orthographicSize = size;
    cam->fieldOfView = 60;
    cam->backgroundColor = Color::black();
    return cam;
}

std::unique_ptr<Texture2D> Frame(EngineTest::OffscreenGL& gl) {
    FrameRenderer::Render();
    auto frame = std::make_unique<Texture2D>(1, 1);
    EXPECT_TRUE(gl.backend->ReadPixels(*frame));
    return frame;
}

class MeshRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Get().Reset();
        RenderSettings::SetAmbientLight(Color(0.2f, 0.2f, 0.2f));
    }
    void TearDown() override {
        FrameRenderer::ReleaseGpu();
        RenderSettings::Reset();
        Runtime::Get().Reset();
    }
};
} // namespace

// The face towards the camera, lit at 60 degrees: 0.2 ambient + cos 60 = 0.7 of its red. Drawn
// inside out (wrong winding or culling), the far face would show the ambient alone.
TEST_F(MeshRenderTest, LitFaceIsAmbientPlusLightAtItsAngle) {
    EngineTest::OffscreenGL gl(64, 64);
    REQUIRE_OFFSCREEN_GL(gl);
    MakeCamera({0, 0, -2}, false, 1);
    GameObject::Create("sun")->AddComponent<Light>()->transform()->SetEulerAngles({0, 60, 0});
    Box({0, 0, 0}, Mat(Color::red()));
    const Color32 c = Frame(gl)->GetPixel(32, 32);
    EXPECT_NEAR(c.r, 0.7 * 255, 1.0);
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(c.b, 0);

    struct Case {
        const char* what;
        glm::vec3 euler;
        float intensity;
        Color lightColor;
        double red;
    };
    const Case cases[] = {{"light straight at the face", {0, 0, 0}, 1, Color::white(), 1.0},
                          {"light from behind: ambient only", {0, 180, 0}, 1, Color::white(), 0.2},
                          {"half intensity at 60 degrees", {0, 60, 0}, 0.5f, Color::white(), 0.45},
                          {"a green light leaves red at ambient", {0, 0, 0}, 1, Color::green(), 0.2}};
    auto* sun = Light::main();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        sun->transform()->SetEulerAngles(k.euler);
        sun->intensity = k.intensity;
        sun->color = k.lightColor;
        EXPECT_NEAR(Frame(gl)->GetPixel(32, 32).r, k.red * 255, 1.0);
    }
}

TEST_F(MeshRenderTest, UnlitAndVertexColouredMaterials) {
    EngineTest::OffscreenGL gl(64, 64);
    REQUIRE_OFFSCREEN_GL(gl);
    MakeCamera({0, 0, -10}, true, 2);
    Box({-1, 0, 0}, Mat(Color(0.5f, 0.5f, 1), MaterialKind::Unlit));
    auto mesh = Mesh::Builtin("Builtin/Cube")->Clone();
    mesh->SetColors(std::vector<Color32>(24, Color32(255, 128, 0, 255)));
    auto tinted = Mat(Color::white(), MaterialKind::Unlit);
    tinted->SetUseVertexColor(true);
    Box({1, 0, 0}, tinted, mesh);
    const auto f = Frame(gl);
    const Color32 left = f->GetPixel(16, 32), right = f->GetPixel(48, 32);
    EXPECT_NEAR(left.r, 128, 1);
    EXPECT_NEAR(left.b, 255, 1);
    EXPECT_NEAR(right.r, 255, 1);
    EXPECT_NEAR(right.g, 128, 1);
    EXPECT_EQ(right.b, 0);
}

// 2,917 cubes in one mesh: 70,008 vertices. The last cube stands apart; with 16-bit indices its
// triangles would wrap onto the first cubes and it would not be drawn.
TEST_F(MeshRenderTest, ACombineOfSeventyThousandVerticesDrawsWhole) {
    EngineTest::OffscreenGL gl(64, 64);
    REQUIRE_OFFSCREEN_GL(gl);
    MakeCamera({0, 0, -10}, true, 4);
    std::vector<CombineInstance> parts(2916, {Mesh::Builtin("Builtin/Cube"), 0, glm::mat4(1.0f)});
    parts.push_back({Mesh::Builtin("Builtin/Cube"), 0, glm::translate(glm::mat4(1.0f), glm::vec3(3, 0, 0))});
    auto big = std::make_shared<Mesh>();
    big->CombineMeshes(parts);
    ASSERT_EQ(big->indexFormat(), IndexFormat::UInt32);
    Box({0, 0, 0}, Mat(Color::white(), MaterialKind::Unlit), big);
    const auto f = Frame(gl);
    EXPECT_EQ(f->GetPixel(32, 32), Color32(255, 255, 255, 255));  // the first cubes
    EXPECT_EQ(f->GetPixel(56, 32), Color32(255, 255, 255, 255));  // the last one, at x = 3
    EXPECT_EQ(f->GetPixel(44, 32), Color32(0, 0, 0, 255));        // nothing between
}

// A merged chunk coloured by texture coordinates, 24 per cube in child order (one palette
// pixel per cube): every cube shows its own colour, none shifted onto its neighbour.
TEST_F(MeshRenderTest, AMergedChunkColouredByUvKeepsEachCubesColour) {
    EngineTest::OffscreenGL gl(96, 32);
    REQUIRE_OFFSCREEN_GL(gl);
    MakeCamera({0, 0, -10}, true, 1);  // 16 pixels per unit
    std::vector<CombineInstance> parts;
    for (int i = 0; i < 3; ++i) {
        parts.push_back({Mesh::Builtin("Builtin/Cube"), 0, glm::translate(glm::mat4(1.0f), glm::vec3(-2 + 2 * i, 0, 0))});
    }
    auto chunk = std::make_shared<Mesh>();
    chunk->CombineMeshes(parts);
    const Color32 palette[3] = {{255, 0, 0, 255}, {0, 0, 255, 255}, {0, 255, 0, 255}};
    auto tex = std::make_shared<Texture2D>(3, 1, FilterMode::Point);
    tex->SetPixels32(palette);
    std::vector<glm::vec2> uv;
    for (int i = 0; i < chunk->vertexCount() / 24; ++i) uv.insert(uv.end(), 24, glm::vec2((i + 0.5f) / 3.0f, 0.5f));
    ASSERT_TRUE(chunk->SetUVs(uv));
    chunk->RecalculateNormals();
    chunk->Optimize();
    auto mat = Mat(Color::white(), MaterialKind::Unlit);
    mat->SetMainTexture(tex);
    Box({0, 0, 0}, mat, chunk);
    const auto f = Frame(gl);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(f->GetPixel(48 + (-2 + 2 * i) * 16, 16), palette[i]);
    }
}

// Three shared materials over 300 cubes, each cube coloured through its own copy: one instanced
// call per material, and every cube keeps its colour.
TEST_F(MeshRenderTest, RenderersOfOneMeshAndMaterialDrawTogetherWithTheirOwnColours) {
    EngineTest::OffscreenGL gl(200, 200);
    REQUIRE_OFFSCREEN_GL(gl);
    MakeCamera({0, 0, -10}, true, 10);
    const std::shared_ptr<Material> shared[3] = {Mat(Color::white(), MaterialKind::Unlit),
                                                 Mat(Color::white(), MaterialKind::Unlit), Mat(Color::white())};
    std::vector<MeshRenderer*> boxes;
    for (int i = 0; i < 300; ++i) {
        auto* r = Box({-9.5f + static_cast<float>(i % 20), -9.5f + static_cast<float>(i / 20), 0}, shared[i % 3]);
        r->transform()->SetLocalScale(glm::vec3(0.8f));
        r->material()->SetColor(Color(static_cast<float>(i % 20) / 19.0f, static_cast<float>(i / 20) / 14.0f, 0, 1));
        boxes.push_back(r);
    }
    const auto f = Frame(gl);
    EXPECT_EQ(FrameRenderer::lastDrawCalls(), 3);
    EXPECT_EQ(MeshPass::lastDrawn(), 300);
    for (int i : {0, 1, 22, 151, 299}) {
        SCOPED_TRACE(i);
        if (i % 3 == 2) continue;  // the lit ones are shaded
        const Color32 c = f->GetPixel(5 + (i % 20) * 10, 5 + (i / 20) * 10);
        EXPECT_NEAR(c.r, (i % 20) / 19.0 * 255, 1.0);
        EXPECT_NEAR(c.g, (i / 20) / 14.0 * 255, 1.0);
    }
    for (const auto& m : shared) EXPECT_EQ(m->color(), Color::white());
}

TEST_F(MeshRenderTest, WhatLiesOutsideTheViewIsCulled) {
    EngineTest::OffscreenGL gl(64, 64);
    REQUIRE_OFFSCREEN_GL(gl);
    MakeCamera({0, 0, -10}, false, 1);
    auto mat = Mat(Color::white());
    Box({0, 0, 0}, mat);
    Box({40, 0, 0}, mat);     // far to the right
    Box({0, 0, -20}, mat);    // behind the camera
    Box({0, 0, 2000}, mat);   // past the far plane
    Box({5.2f, 0, 0}, mat);   // just inside the edge (half-width 5.77 at this depth)
    Frame(gl);
    EXPECT_EQ(MeshPass::lastDrawn(), 2);
    EXPECT_EQ(MeshPass::lastCulled(), 3);
}

// A sprite behind a cube is hidden by it; one in front covers it. Transparent meshes blend over
// what is behind them.
TEST_F(MeshRenderTest, SpritesAndTransparentMeshesRespectTheDepthOfOpaqueOnes) {
    EngineTest::OffscreenGL gl(64, 64);
    REQUIRE_OFFSCREEN_GL(gl);
    MakeCamera({0, 0, -10}, true, 2);
    Box({0, 0, 0}, Mat(Color::red(), MaterialKind::Unlit))->transform()->SetLocalScale({4, 1, 1});
    auto tex = std::make_shared<Texture2D>(4, 4);
    tex->Fill(Color32(0, 0, 255, 255));
    auto sprite = std::make_shared<Sprite>(tex, Rect(0, 0, 4, 4), glm::vec2(0.5f), 4);
    auto* behind = GameObject::Create("behind")->AddComponent<SpriteRenderer>();
    behind->sprite = sprite;
    behind->transform()->SetPosition({-1, 0, 3});
    auto* front = GameObject::Create("front")->AddComponent<SpriteRenderer>();
    front->sprite = sprite;
    front->transform()->SetPosition({1, 0, -3});
    Box({0, 1.5f, -1}, Mat(Color(0, 1, 0, 0.5f), MaterialKind::Transparent))->transform()->SetLocalScale({1, 1, 1});
    const auto f = Frame(gl);
    EXPECT_EQ(f->GetPixel(20, 32), Color32(255, 0, 0, 255));  // behind: the cube wins
    EXPECT_EQ(f->GetPixel(44, 32), Color32(0, 0, 255, 255));  // in front: the sprite
    const Color32 glass = f->GetPixel(32, 56);                 // half green over black, lit
    EXPECT_EQ(glass.r, 0);
    EXPECT_GT(glass.g, 20);
    EXPECT_LT(glass.g, 140);
}

// A camera with a target texture draws there and not on the screen; the screen camera after it
// is unaffected, whatever RenderTexture::active says.
TEST_F(MeshRenderTest, ACameraWithATargetTextureDrawsIntoIt) {
    EngineTest::OffscreenGL gl(32, 32);
    REQUIRE_OFFSCREEN_GL(gl);
    auto rt = std::make_shared<RenderTexture>(8, 4);
    Camera* offscreen = MakeCamera({0, 0, -10}, true, 1);
    offscreen->targetTexture = rt;
    offscreen->backgroundColor = Color::green();
    offscreen->cullingMask = 1u << 3;
    Camera* screen = MakeCamera({0, 0, -10}, true, 1);
    screen->backgroundColor = Color::blue();
    screen->depth = 1;
    screen->cullingMask = 1u;
    auto* box = Box({0, 0, 0}, Mat(Color::red(), MaterialKind::Unlit));
    box->transform()->SetLocalScale({10, 10, 1});
    box->gameObject()->SetLayer(3);
    RenderTexture::SetActive(rt.get());
    const auto f = Frame(gl);
    EXPECT_EQ(f->GetPixel(16, 16), Color32(0, 0, 255, 255));
    Texture2D read(8, 4);
    ASSERT_TRUE(read.ReadPixels(Rect(0, 0, 8, 4), 0, 0));
    EXPECT_EQ(read.GetPixel(4, 2), Color32(255, 0, 0, 255));
    // Out of range: only the inside is read, the rest stays as it was.
    Texture2D part(4, 4);
    part.Fill(Color32(9, 9, 9, 9));
    EXPECT_TRUE(part.ReadPixels(Rect(6, 0, 4, 4), 1, 1));
    EXPECT_EQ(part.GetPixel(1, 1), Color32(255, 0, 0, 255));
    EXPECT_EQ(part.GetPixel(3, 1), Color32(9, 9, 9, 9));
    EXPECT_EQ(part.GetPixel(0, 0), Color32(9, 9, 9, 9));
    RenderTexture::SetActive(nullptr);
}
