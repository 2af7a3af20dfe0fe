/*
 * Checks the model helpers: the joint bounds of a group of renderers, the default colours an
 * ObjectComponent records, and the copy of a render texture into a readable texture. The first two
 * work on plain scene objects without a GL context. The last renders real frames offscreen, first
 * into a texture and then to the screen, and compares single pixels.
 */
#include <gtest/gtest.h>

#include "Engine/Render/Camera.h"
#include "Engine/Render/FrameRenderer.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/Mesh.h"
#include "Engine/Render/MeshFilter.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/RenderTexture.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"
#include "MainGame/Scripts/Utils/ObjectComponent.h"
#include "MainGame/Scripts/Utils/UltilsFuntion.h"
#include "Tests/Engine/Render/OffscreenGL.h"

using namespace Engine;

namespace {
// Resets the runtime on both sides of a test, so that no objects or cameras carry over into or out
// of it.
class ModelUtilsTest : public ::testing::Test {
protected:
    void SetUp() override { Runtime::Get().Reset(); }
    void TearDown() override { Runtime::Get().Reset(); }
};

std::shared_ptr<Material> Unlit(Color c) {
    auto m = std::make_shared<Material>(MaterialKind::Unlit);
    m->SetColor(c);
    return m;
}

// The position is set in world space, so the cube stays at that point even under a parent that is
// moved away from the origin.
MeshRenderer* UnitCube(Transform* parent, glm::vec3 world, std::shared_ptr<Material> m = nullptr) {
    auto* go = GameObject::Create("cube", parent);
    go->transform()->SetPosition(world);
    go->AddComponent<MeshFilter>()->sharedMesh = Mesh::Builtin("Builtin/Cube");
    auto* r = go->AddComponent<MeshRenderer>();
    if (m) r->SetSharedMaterial(m);
    return r;
}
} // namespace

TEST_F(ModelUtilsTest, BoundGroupModelStartsAtTheRootAndTakesActiveRenderers) {
    struct Case {
        const char* what;
        bool child, farInactiveChild;
        glm::vec3 min, max;
    };
    // The box starts as a point at the root, x = 10, and grows to take in active renderers. A cube
    // at the origin spans -0.5 to 0.5, so x runs from -0.5 to 10 while y and z come from the cube
    // alone.
    const Case cases[] = {
        {"one child unit cube at the world origin", true, false, {-0.5f, -0.5f, -0.5f}, {10, 0.5f, 0.5f}},
        {"an inactive child far away is ignored", true, true, {-0.5f, -0.5f, -0.5f}, {10, 0.5f, 0.5f}},
        {"no renderer: size 0 at the root", false, false, {10, 0, 0}, {10, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* root = GameObject::Create("root");
        root->transform()->SetPosition({10, 0, 0});
        if (c.child) UnitCube(root->transform(), {0, 0, 0});
        if (c.farInactiveChild) UnitCube(root->transform(), {0, 100, 0})->gameObject()->SetActive(false);
        const Bounds b = UltilsFuntion::CalculateBoundGroupModel(root);
        EXPECT_EQ(b.min(), c.min);
        EXPECT_EQ(b.max(), c.max);
        Object::DestroyImmediate(root);
    }
    // A null root is allowed and gives a box of size 0.
    EXPECT_EQ(UltilsFuntion::CalculateBoundGroupModel(nullptr).size(), glm::vec3(0));
}

TEST_F(ModelUtilsTest, ObjectComponentRecordsEachMaterialColourInOrder) {
    auto* go = GameObject::Create("piece");
    auto* r = go->AddComponent<MeshRenderer>();
    auto a = Unlit(Color::red()), b = Unlit(Color::blue());
    r->SetSharedMaterials({a, b});
    // The colours are read while the component is being added, so the materials must already be on
    // the renderer.
    auto* oc = go->AddComponent<ObjectComponent>();
    ASSERT_EQ(oc->MatDefaultColor.size(), 2u);
    EXPECT_EQ(oc->MatDefaultColor[0], Color::red());
    EXPECT_EQ(oc->MatDefaultColor[1], Color::blue());
    // It read the renderer's own copies: recolouring them leaves the shared ones alone.
    r->materials()[0]->SetColor(Color::green());
    EXPECT_EQ(a->color(), Color::red());
    // Without a renderer on the object the list simply stays empty.
    EXPECT_TRUE(GameObject::Create("bare")->AddComponent<ObjectComponent>()->MatDefaultColor.empty());
}

// A thumbnail: the render texture stays active afterwards, which must not keep the next frame
// from reaching the screen.
TEST_F(ModelUtilsTest, ToTexture2DReadsTheRenderTextureAndTheScreenStillDraws) {
    EngineTest::OffscreenGL gl(16, 16);
    REQUIRE_OFFSCREEN_GL(gl);
    auto rt = std::make_shared<RenderTexture>(4, 2);
    auto* camGo = GameObject::Create("thumbnail cam");
    camGo->transform()->SetPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    cam->orthographicSize = 1;  // 4 x 2 pixels over 4 x 2 units
    cam->backgroundColor = Color::black();
    cam->targetTexture = rt;
    // The view spans x -2 to 2. Centred at -1 and 2 wide, the cube covers -2 to 0, which is pixel
    // columns 0 and 1; columns 2 and 3 keep the black background.
    UnitCube(nullptr, {-1, 0, 0}, Unlit(Color::red()))->transform()->SetLocalScale({2, 2, 1});  // the left half
    FrameRenderer::Render();

    auto tex = UltilsFuntion::ToTexture2D(*rt);
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 4);
    EXPECT_EQ(tex->height(), 2);
    EXPECT_EQ(tex->GetPixel(0, 0), Color32(255, 0, 0, 255));
    EXPECT_EQ(tex->GetPixel(1, 1), Color32(255, 0, 0, 255));
    EXPECT_EQ(tex->GetPixel(3, 1), Color32(0, 0, 0, 255));
    EXPECT_EQ(RenderTexture::active(), rt.get());

    // The next frame: a screen camera in blue reaches the screen.
    cam->targetTexture = nullptr;
    cam->backgroundColor = Color::blue();
    // Moves the view 100 units up, far beyond its half height of 1, so the red cube drops out and
    // only blue can reach the screen.
    camGo->transform()->SetPosition({0, 100, -10});
    FrameRenderer::Render();
    Texture2D screen(1, 1);
    ASSERT_TRUE(gl.backend->ReadPixels(screen));
    EXPECT_EQ(screen.GetPixel(8, 8), Color32(0, 0, 255, 255));
    EXPECT_EQ(RenderTexture::active(), rt.get());
    // The test owns this texture, so it must not stay active once the test ends and its last owner
    // goes.
    RenderTexture::SetActive(nullptr);
    FrameRenderer::ReleaseGpu();
}
