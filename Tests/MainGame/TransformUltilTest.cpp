/*
 * Checks the searches through a transform tree and the small helpers that change transforms or
 * hook up buttons. Each test builds a little hierarchy by name and compares the returned pointers
 * with the nodes it made, so it notices when a search picks another node of the same name.
 * Creation order matters, because it is the child order the searches go by.
 */
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/Button.h"
#include "MainGame/Scripts/Extensions/TransformExtension.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"
#include "Tests/MainGame/WorldFixture.h"

namespace {

using Engine::GameObject;
using Engine::Transform;

class TransformUltilTest : public WorldFixture {
protected:
    // Appends the new object after the parent's existing children, so the order of the calls sets
    // the search order.
    static Transform* Child(Transform* parent, const char* name) {
        return GameObject::Create(name, parent)->transform();
    }
};

TEST_F(TransformUltilTest, DirectChildWinsOverAnEarlierGrandchild) {
    // The root has the searched name as well, so the result also shows that the search starts
    // below it. The grandchild comes earlier in depth-first order but must lose to the direct
    // child.
    Transform* root = GameObject::Create("target")->transform();
    Transform* first = Child(root, "first");
    Child(first, "target");
    Transform* direct = Child(root, "target");
    EXPECT_EQ(TransformUltil::FindTransformRecursive(root, "target"), direct);
}

TEST_F(TransformUltilTest, DepthFirstInChildOrder) {
    Transform* root = GameObject::Create("root")->transform();
    Transform* a = Child(root, "a");
    Transform* b = Child(root, "b");
    Transform* underA = Child(Child(a, "a1"), "item");
    Child(b, "item");
    EXPECT_EQ(TransformUltil::FindTransformRecursive(root, "item"), underA);
    EXPECT_EQ(TransformUltil::FindTransformRecursive(root, "root"), nullptr) << "the parent never matches";
    EXPECT_EQ(TransformUltil::FindTransformRecursive(root, "Item"), nullptr) << "case-sensitive";
    // The walk goes up from the given node and does not test that node itself, which is why the
    // next line finds nothing.
    EXPECT_EQ(TransformUltil::FindParentRecursive(underA, "a"), a);
    EXPECT_EQ(TransformUltil::FindParentRecursive(underA, "item"), nullptr);
    EXPECT_EQ(OrvFramework::TransformExtension::FindTransformRecursive(root, "a1"), a->GetChild(0));
}

TEST_F(TransformUltilTest, ExtensionChangesKeepNaNComponents) {
    using OrvFramework::TransformExtension;
    constexpr float K = TransformExtension::Keep;
    Transform* parent = GameObject::Create("p")->transform();
    parent->SetLocalScale({2, 4, 1});
    Transform* t = Child(parent, "c");
    t->SetPosition({1, 2, 3});
    // Keep leaves x at 1, and z, which is not passed, stays 3 as well.
    TransformExtension::ChangePosition(t, K, 9);
    EXPECT_EQ(t->position(), glm::vec3(1, 9, 3));
    // Under a parent scaled (2, 4, 1), a world scale of 1 needs a local scale of 1/2 and 1/4. The
    // kept z stays as it was.
    TransformExtension::ChangeWorldScale(t, 1, 1, K);
    EXPECT_EQ(t->localScale(), glm::vec3(0.5f, 0.25f, 1));
    // The object is at (1, 9), so (1, 20) lies straight above it and its right axis has to turn to
    // +y.
    TransformExtension::LookAtPivotX(t, glm::vec2(1, 20));
    EXPECT_NEAR(t->right().y, 1, 1e-5);
    TransformExtension::ClearChilds(parent);
    // The children are counted only after a step, by which time their removal has been carried
    // out.
    Engine::Runtime::Get().Step(0.1);
    EXPECT_EQ(parent->childCount(), 0);
}

TEST_F(TransformUltilTest, ClickListenerGoesToTheNamedButton) {
    Transform* screen = GameObject::Create("PopupPause")->transform();
    Transform* group = Child(screen, "go_buttons");
    auto* button = Child(group, "bt_resume")->gameObject()->AddComponent<Engine::Button>();
    int clicks = 0;
    EXPECT_TRUE(OrvFramework::TransformExtension::AddOnClickEventToButton(screen, "bt_resume", [&] { ++clicks; }));
    // This object exists but carries no Button, so the call reports false and adds nothing. The
    // single click below therefore counts once.
    EXPECT_FALSE(OrvFramework::TransformExtension::AddOnClickEventToButton(screen, "go_buttons", [&] { ++clicks; }));
    button->onClick();
    EXPECT_EQ(clicks, 1);
}

} // namespace
