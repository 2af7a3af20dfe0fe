/*
 * Loads seven creature and shot templates from the resources and checks the meshes they draw. For
 * the three marked as animated it also walks the Animator's controller from layers to states to
 * clips to curves, and looks each curve's path up in the same template. The test works on the
 * loaded templates themselves, so nothing is spawned and no frame is stepped.
 */
#include <string>

#include <gtest/gtest.h>

#include "Engine/Animation/AnimationClip.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Animation/AnimatorController.h"
#include "Engine/Render/Mesh.h"
#include "Engine/Render/MeshFilter.h"
#include "Engine/Resources/Resources.h"
#include "Tests/MainGame/Weapon/CreatureFixture.h"

namespace WeaponTest {
namespace {

using Engine::GameObject;

class CreatureModelsTest : public CreatureFixture {};

// The creatures and their shots draw their own models, and every clip animates parts that the
// template has.
TEST_F(CreatureModelsTest, CreaturesDrawTheirOwnModelsAndTheirClipsMoveTheirOwnParts) {
    struct Case {
        const char* path;
        int meshes;
        bool animated;
    };
    const Case cases[] = {
        {"Weapons/Uxie", 9, true},      {"Weapons/ButterFly", 3, true},       {"Weapons/Robot", 6, true},
        {"Bullets/BulletUxie", 1, false}, {"Bullets/SmallBulletRobot", 1, false}, {"Bullets/RocketRobot", 1, false},
        {"Weapons/PollenCube", 1, false},
    };
    // The comparison mesh is loaded first and must exist. With an empty handle here, the later
    // inequality would hold for any mesh and prove nothing.
    const auto rock = Engine::Resources::Load<Engine::Mesh>("Models/planet_asteroid1");
    ASSERT_TRUE(rock);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto t = Engine::Resources::Load<GameObject>(c.path);
        ASSERT_TRUE(t);
        const auto filters = t->GetComponentsInChildren<Engine::MeshFilter>(true);
        EXPECT_EQ(int(filters.size()), c.meshes);
        for (const auto* f : filters) {
            ASSERT_TRUE(f->sharedMesh) << f->gameObject()->name();
            EXPECT_GT(f->sharedMesh->vertexCount(), 0);
            EXPECT_NE(f->sharedMesh, rock) << f->gameObject()->name() << " still borrows the rock";
        }
        if (!c.animated) continue;
        const auto* animator = t->GetComponent<Engine::Animator>();
        ASSERT_TRUE(animator && animator->controller());
        for (const auto& layer : animator->controller()->layers) {
            for (const auto& state : layer.states) {
                SCOPED_TRACE(state.name);
                ASSERT_TRUE(state.clip);
                EXPECT_FALSE(state.clip->curves.empty()) << "a stand-in clip";
                for (const auto& curve : state.clip->curves) {
                    EXPECT_TRUE(t->transform()->Find(curve.path)) << curve.path;
                    // A quarter of the length is sampled because a swing that loops is often back
                    // at its start halfway through: a sine is 0 at the start and at one half, but
                    // at its peak at one quarter.
                    EXPECT_NE(curve.Sample(0), curve.Sample(state.clip->length / 4)) << curve.path << " stands still";
                }
            }
        }
    }
}

} // namespace
} // namespace WeaponTest
