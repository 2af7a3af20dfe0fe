/*
 * Checks the tools that prepare a model's children: sorting, aligning, clearing, fitting colliders
 * and markers, turning them into pieces, and saving a rendered picture as PNG. The tests build a
 * small hierarchy, call an operation on a tool component and read back transforms, names, tags or
 * collider data. Operations report success as a bool and log why they refuse, so the refusal tests
 * look at the result, the log text and a scene left unchanged. LogCapture has to exist before the
 * refused call to catch its message. Only the test that saves a picture needs an offscreen GL
 * context.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <glm/gtc/epsilon.hpp>

#include "Engine/Core/Debug.h"
#include "Engine/Platform/PresentationSetup.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/FrameRenderer.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/Mesh.h"
#include "Engine/Render/MeshFilter.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/RenderTexture.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"
#include "MainGame/Scripts/Utils/FileUltil.h"
#include "MainGame/Scripts/Utils/MyGameobjectUltil.h"
#include "MainGame/Scripts/Utils/PhysicsPieceUltil.h"
#include "MainGame/Scripts/Utils/RenderModelTo2D.h"
#include "MainGame/Scripts/Utils/UltilsFuntion.h"
#include "Tests/Engine/Render/OffscreenGL.h"
#include "Tests/MainGame/WorldFixture.h"

using namespace Engine;

namespace {

class ModelPrepToolsTest : public WorldFixture {};

// The built-in cube has edge 1 around its own origin, and the expected boxes below build on that:
// at local x = 3 with scale 1 it spans 2.5 to 3.5.
GameObject* Cube(Transform* parent, glm::vec3 local, glm::vec3 scale = {1, 1, 1}) {
    auto* go = GameObject::Create("cube", parent);
    go->transform()->SetLocalPosition(local);
    go->transform()->SetLocalScale(scale);
    go->AddComponent<MeshFilter>()->sharedMesh = Mesh::Builtin("Builtin/Cube");
    go->AddComponent<MeshRenderer>();
    return go;
}

// Compares each component with a tolerance of 1e-4, because the values come out of float sums and
// rotations. A failure prints only the actual value a.
void ExpectNear(glm::vec3 a, glm::vec3 b) { EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, 1e-4f))) << a.x << " " << a.y << " " << a.z; }

} // namespace

TEST_F(ModelPrepToolsTest, SortChildByLocalPosIsStableAndRenames) {
    auto* tool = GameObject::Create("tool")->AddComponent<MyGameobjectUltil>();
    auto* parent = GameObject::Create("parts")->transform();
    struct Child {
        const char* name;
        glm::vec3 at;
    };
    // Lengths 2, 1, 3, then two ties of length 1 after them.
    const Child children[] = {{"a", {2, 0, 0}}, {"b", {0, 1, 0}}, {"c", {0, 0, 3}}, {"d", {0, -1, 0}}, {"e", {1, 0, 0}}};
    for (const Child& c : children) {
        auto* go = GameObject::Create(c.name, parent);
        go->transform()->SetLocalPosition(c.at);
        go->SetTag(c.name);  // the tag keeps who it was
    }
    tool->trParent = parent;
    tool->baseString = "stem";
    ASSERT_TRUE(tool->SortChildByLocalPos());
    // Sorted lengths are 1, 1, 1, 2, 3. The ties b, d and e keep their creation order, and d at y
    // = -1 shows that the distance counts, not the signed coordinate.
    const char* order[] = {"b", "d", "e", "a", "c"};
    for (int i = 0; i < 5; ++i) {
        // Names are overwritten by the sort, so only the tag still tells the children apart: a,
        // for example, ends at index 3 and is now called stem_3.
        EXPECT_EQ(parent->GetChild(i)->gameObject()->tag(), order[i]);
        EXPECT_EQ(parent->GetChild(i)->gameObject()->name(), "stem_" + std::to_string(i));
    }
}

TEST_F(ModelPrepToolsTest, AlignBodyPartLaysAHangingChain) {
    auto* tool = GameObject::Create("tool")->AddComponent<MyGameobjectUltil>();
    auto* body = GameObject::Create("body")->transform();
    // Thirty parts give indexes 0 to 29, enough to reach the end of the last range in the table
    // below.
    for (int i = 0; i < 30; ++i) GameObject::Create("part", body);
    // Part 0 is turned beforehand to show that the tool places it but keeps its rotation, while
    // the parts after it all end at 270 degrees about x.
    body->GetChild(0)->SetLocalEulerAngles({0, 45, 0});
    tool->trBody = body;
    ASSERT_TRUE(tool->AlignBodyPart());
    ExpectNear(body->GetChild(0)->localPosition(), {0, -0.1f, 0.15f});
    ExpectNear(body->GetChild(0)->localEulerAngles(), {0, 45, 0});
    struct Step {
        int from, to;
        float dy, z;
    };
    // Each row covers the children from..to, both ends included, and together the rows cover 1 to
    // 29 without a gap. dy is the step down from the previous sibling, whereas z is the part's own
    // value. Starting at y = -0.1, part 1 hangs at -0.4, part 2 at -0.7 and part 3 at -0.7 - 0.33
    // = -1.03.
    const Step steps[] = {{1, 2, -0.3f, 0.15f}, {3, 7, -0.33f, 0.024f}, {8, 24, -0.3f, 0.08f}, {25, 29, -0.22f, 0}};
    for (const Step& s : steps) {
        for (int i = s.from; i <= s.to; ++i) {
            SCOPED_TRACE(i);
            const glm::vec3 p = body->GetChild(i)->localPosition();
            EXPECT_NEAR(p.y - body->GetChild(i - 1)->localPosition().y, s.dy, 1e-5f);
            EXPECT_FLOAT_EQ(p.z, s.z);
            EXPECT_FLOAT_EQ(p.x, 0);
            ExpectNear(body->GetChild(i)->localEulerAngles(), {270, 0, 0});
        }
    }
}

TEST_F(ModelPrepToolsTest, AlignChildToCenterBoundCentresWithTheBottomAtZero) {
    auto* root = GameObject::Create("model");
    auto* tool = root->AddComponent<MyGameobjectUltil>();
    Cube(root->transform(), {3, 5, 1});
    // The first cube spans x 2.5 to 3.5 and y 4.5 to 5.5, this one x 4.5 to 5.5 and y 4.5 to 7.5.
    // The joint box is therefore centred at x = 4, z = 1 with its bottom at 4.5.
    Cube(root->transform(), {5, 6, 1}, {1, 3, 1});
    ASSERT_TRUE(tool->AlignChildToCenterBound());
    const auto box = tool->JointRenderBounds();
    ASSERT_TRUE(box);
    ExpectNear(box->center, {0, 1.5f, 0});
    EXPECT_NEAR(box->min().y, 0, 1e-5f);
    // All children move by the same offset (-4, -4.5, -1), so their arrangement is kept: (3, 5, 1)
    // becomes (-1, 0.5, 0).
    ExpectNear(root->transform()->GetChild(0)->localPosition(), {-1, 0.5f, 0});
}

TEST_F(ModelPrepToolsTest, OperationsWithNothingToWorkOnChangeNothing) {
    auto* root = GameObject::Create("empty");
    auto* tool = root->AddComponent<MyGameobjectUltil>();
    LogCapture log;
    EXPECT_FALSE(tool->SortChildByLocalPos());
    EXPECT_TRUE(log.Contains("SortChildByLocalPos: trParent is not set"));
    EXPECT_FALSE(tool->AlignBodyPart());
    EXPECT_FALSE(tool->AlignChildToCenterBound());
    EXPECT_TRUE(log.Contains("\"empty\" has no children"));
    EXPECT_FALSE(tool->ClearChilds());
    // Now both references are set, but to an object without children, which has to be refused just
    // like a missing reference.
    tool->trParent = root->transform();
    tool->trBody = root->transform();
    EXPECT_FALSE(tool->SortChildByLocalPos());
    EXPECT_FALSE(tool->AlignBodyPart());

    // One child without a mesh: refused before any child moves.
    Cube(root->transform(), {3, 0, 0});
    GameObject::Create("bare", root->transform())->transform()->SetLocalPosition({7, 0, 0});
    EXPECT_FALSE(tool->AlignChildToCenterBound());
    EXPECT_TRUE(log.Contains("\"bare\" draws no mesh"));
    // The cube comes before the bare child, so a tool that checked and moved child by child would
    // already have shifted it. Exact equality is fine because the position must not have been
    // written.
    EXPECT_EQ(root->transform()->GetChild(0)->localPosition(), glm::vec3(3, 0, 0));
}

TEST_F(ModelPrepToolsTest, ClearChildsDestroysEveryChildLastFirst) {
    auto* root = GameObject::Create("model");
    auto* tool = root->AddComponent<MyGameobjectUltil>();
    // Notes the order of destruction. The vector belongs to the test, so the pointer must be set
    // before the object is destroyed and the vector must outlive it.
    struct Recorder : Behaviour {
        std::vector<std::string>* order = nullptr;
        void OnDestroy() override { order->push_back(gameObject()->name()); }
    };
    std::vector<std::string> order;
    for (const char* n : {"0", "1", "2"}) GameObject::Create(n, root->transform())->AddComponent<Recorder>()->order = &order;
    ASSERT_TRUE(tool->ClearChilds());
    // No frame runs between the call and this check, so the children have to be gone by the time
    // ClearChilds returns.
    EXPECT_EQ(root->transform()->childCount(), 0);
    EXPECT_EQ(order, (std::vector<std::string>{"2", "1", "0"}));
}

TEST_F(ModelPrepToolsTest, RenderModelTo2DRefusesNamesThatLeaveTheFolder) {
    struct Case {
        std::string name;
        bool safe;
    };
    // A dot inside a name is fine, but ".." as the whole name is not, and both kinds of slash are
    // refused on whatever platform this runs. The last case gives its length explicitly, since a
    // plain literal would stop at the NUL and arrive as the harmless "a".
    const Case cases[] = {{"tower_1", true}, {"a.b", true}, {"", false}, {"../x", false}, {"..", false},
                          {"a/b", false},    {"a\\b", false}, {"/abs", false}, {std::string("a\0b", 3), false}};
    for (const Case& c : cases) EXPECT_EQ(RenderModelTo2D::IsSafeFileName(c.name), c.safe) << c.name;

    auto* saver = GameObject::Create("saver")->AddComponent<RenderModelTo2D>();
    // The {0} stands for the file name, so "tower" is saved as RenderModel/tower.png under the
    // data folder.
    EXPECT_EQ(saver->PathSave, dataDir_ + "/RenderModel/{0}.png");
    // With a render texture in place only the name can cause the refusal. Further down it is the
    // other way round: a good name and no texture.
    saver->_renderTexture = std::make_shared<RenderTexture>(2, 2);
    saver->filename = "../escape";
    LogCapture log;
    EXPECT_FALSE(saver->StartRender());
    EXPECT_TRUE(log.Contains("must be a plain file name"));
    // Put into the pattern, the name would give RenderModel/../escape.png, which is this path
    // directly in the data folder.
    EXPECT_FALSE(std::filesystem::exists(dataDir_ + "/escape.png"));
    // The refusal must come before the output folder is created, so that a bad name leaves no
    // trace on disk.
    EXPECT_FALSE(std::filesystem::exists(dataDir_ + "/RenderModel"));
    saver->_renderTexture.reset();
    saver->filename = "ok";
    EXPECT_FALSE(saver->StartRender());
    EXPECT_TRUE(log.Contains("no render texture is set"));
}

TEST_F(ModelPrepToolsTest, StartRenderSavesTheLastPictureAsPng) {
    EngineTest::OffscreenGL gl(16, 16);
    REQUIRE_OFFSCREEN_GL(gl);
    auto* camGo = GameObject::Create("thumbnail cam");
    camGo->transform()->SetPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    cam->orthographicSize = 1;
    auto* saver = camGo->AddComponent<RenderModelTo2D>();
    saver->_renderTexture = std::make_shared<RenderTexture>(4, 2);
    // The camera draws into the same texture the saver reads, so a frame has to be rendered before
    // each StartRender.
    cam->targetTexture = saver->_renderTexture;
    saver->filename = "tower";
    const std::string path = dataDir_ + "/RenderModel/tower.png";

    // Both rounds save to the same path. Finding blue in the second proves that a save replaces
    // the earlier file instead of keeping it.
    for (Color background : {Color::red(), Color::blue()}) {
        cam->backgroundColor = background;
        FrameRenderer::Render();
        ASSERT_TRUE(saver->StartRender());
        Texture2D back(1, 1);
        ASSERT_TRUE(back.LoadImage(FileUltil::ReadFileByte(path)));
        const auto expected = UltilsFuntion::ToTexture2D(*saver->_renderTexture);
        EXPECT_EQ(back.GetPixels32(), expected->GetPixels32());
        // The scene holds no meshes, so the background fills the picture and any one pixel can
        // stand for it.
        EXPECT_EQ(back.GetPixel(0, 0), background.ToColor32());
    }
    // One file, no leftovers of the atomic writer.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dataDir_ + "/RenderModel"), {}), 1);
    // Reading the picture leaves the render texture active, so it is unset before the GPU
    // resources are released.
    RenderTexture::SetActive(nullptr);
    FrameRenderer::ReleaseGpu();
}

TEST_F(ModelPrepToolsTest, AddBoxColliderWithBoundFitsTheChildrenAndRemovesItself) {
    auto* root = GameObject::Create("model");
    root->transform()->SetPosition({10, 0, 0});
    Cube(root->transform(), {0, 0, 0});
    Cube(root->transform(), {2, 0, 0});
    // The tool pointer is not kept, because a successful call removes the component from the
    // object and a stored pointer would dangle.
    ASSERT_TRUE(root->AddComponent<MyGameobjectUltil>()->AddBoxColliderWithBound());
    EXPECT_EQ(root->GetComponent<MyGameobjectUltil>(), nullptr);
    const auto parts = PhysicsPieceUltil::Describe(root);
    ASSERT_EQ(parts.boxColliders, 1);
    // The cubes span x -0.5 to 0.5 and 1.5 to 2.5 in the root's space, which gives size 3 and
    // centre 1. The root's own x = 10 must not show up in the centre, since that is local.
    ExpectNear(parts.boxSize, {3, 1, 1});
    ExpectNear(parts.boxCenter, {1, 0, 0});
}

TEST_F(ModelPrepToolsTest, CreatePointInEdgeBoundDropsNineMarkers) {
    struct Case {
        const char* what;
        glm::vec3 object, childAt, childSize;
        glm::vec3 corner1, corner2, mid;
    };
    // The box is the unit cube around the object, grown to take in the children's colliders. In
    // the first case the child fits inside, leaving 5 ± 0.5 in x. In the second a 4-wide child
    // centred at x = 1 stretches it to -1..3, so the middle lies at 1 and not at the object.
    // corner1 holds the largest x and z, corner2 the smallest, both at the bottom y.
    const Case cases[] = {
        {"small children: the unit box", {5, 2, 1}, {0.1f, 0, 0}, {0.2f, 0.2f, 0.2f}, {5.5f, 1.5f, 1.5f}, {4.5f, 1.5f, 0.5f}, {5, 1.5f, 1}},
        {"a large child", {0, 0, 0}, {1, 0, 0}, {4, 2, 2}, {3, -1, 1}, {-1, -1, -1}, {1, -1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The markers have no parent and are looked up by name, so those of the previous case must
        // be gone or Find could return them.
        Runtime::Get().Reset();
        auto* root = GameObject::Create("model");
        root->transform()->SetPosition(c.object);
        auto* child = GameObject::Create("piece", root->transform());
        child->transform()->SetLocalPosition(c.childAt);
        PhysicsPieceUltil::AddBoxCollider(child, c.childSize, glm::vec3(0));
        ASSERT_TRUE(root->AddComponent<MyGameobjectUltil>()->CreatePointInEdgeBound());
        const char* names[] = {"PointCorner_1", "PointCorner_2", "PointCorner_3", "PointCorner_4", "PointMidEdge_left",
                               "PointMidEdge_right", "PointMidEdge_top", "PointMidEdge_down", "PointMid"};
        for (const char* n : names) {
            GameObject* marker = GameObject::Find(n);
            ASSERT_NE(marker, nullptr) << n;
            EXPECT_EQ(marker->transform()->parent(), nullptr);
            // All nine lie in the bottom plane of the box, including the one in the middle.
            EXPECT_NEAR(marker->transform()->position().y, c.corner1.y, 1e-5f);
        }
        ExpectNear(GameObject::Find("PointCorner_1")->transform()->position(), c.corner1);
        ExpectNear(GameObject::Find("PointCorner_2")->transform()->position(), c.corner2);
        ExpectNear(GameObject::Find("PointCorner_3")->transform()->position(), {c.corner1.x, c.corner1.y, c.corner2.z});
        // The "left" marker sits on the side with the larger x, halfway along z.
        ExpectNear(GameObject::Find("PointMidEdge_left")->transform()->position(), {c.corner1.x, c.corner1.y, c.mid.z});
        ExpectNear(GameObject::Find("PointMid")->transform()->position(), c.mid);
    }
    // A child without a collider: no markers at all.
    Runtime::Get().Reset();
    auto* root = GameObject::Create("model");
    GameObject::Create("bare", root->transform());
    LogCapture log;
    EXPECT_FALSE(root->AddComponent<MyGameobjectUltil>()->CreatePointInEdgeBound());
    EXPECT_TRUE(log.Contains("\"bare\" has no collider"));
    EXPECT_EQ(GameObject::Find("PointMid"), nullptr);
}

TEST_F(ModelPrepToolsTest, AddComponentToChildsMakesLooseBreakablePieces) {
    RegisterPresentation();
    auto* root = GameObject::Create("model");
    auto* tool = root->AddComponent<MyGameobjectUltil>();
    GameObject* plain = Cube(root->transform(), {0, 0, 0});
    GameObject* prepared = Cube(root->transform(), {3, 0, 0});
    // Already a piece with a solid box hull: its collider stays, its body is retuned.
    ASSERT_TRUE(PhysicsPieceUltil::MakeLoosePiece(prepared, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                                                  {0, 1, 2, 0, 3, 1, 0, 2, 3, 1, 3, 2}, 1, 0, 0));
    ASSERT_TRUE(tool->AddComponentToChilds());
    const auto material = Resources::Load<Material>("Materials/mat_arraycolor");
    ASSERT_TRUE(material);
    // The test never assigns matBase, so the call has to load it, and it must be the same shared
    // object that Load returns here.
    EXPECT_EQ(tool->matBase, material);
    for (GameObject* go : {plain, prepared}) {
        SCOPED_TRACE(go == plain ? "plain" : "prepared");
        const auto parts = PhysicsPieceUltil::Describe(go);
        // The count is 1 for both children: the plain one gains a collider, and the prepared one
        // must not get a second.
        EXPECT_EQ(parts.meshColliders, 1);
        EXPECT_TRUE(parts.meshConvex);
        EXPECT_EQ(parts.bodies, 1);
        EXPECT_FLOAT_EQ(parts.mass, 3);
        EXPECT_FLOAT_EQ(parts.drag, 0.1f);
        EXPECT_FLOAT_EQ(parts.angularDrag, 0.1f);
        EXPECT_EQ(go->tag(), "debris");
        EXPECT_EQ(go->GetComponent<MeshRenderer>()->sharedMaterial(), material);
    }

    // A child that draws nothing: refused before any child changes.
    auto* other = GameObject::Create("other");
    GameObject* fresh = Cube(other->transform(), {0, 0, 0});
    GameObject::Create("bare", other->transform());
    LogCapture log;
    EXPECT_FALSE(other->AddComponent<MyGameobjectUltil>()->AddComponentToChilds());
    EXPECT_TRUE(log.Contains("\"bare\" draws no mesh"));
    // The good child comes first in the hierarchy, so its missing collider and default tag show
    // that all children are checked before the first is changed.
    EXPECT_EQ(PhysicsPieceUltil::Describe(fresh).meshColliders, 0);
    EXPECT_EQ(fresh->tag(), "Untagged");
}
