/*
 * Runs whole scenes through the runtime without a display, where the other tests use a few
 * hand-placed shapes. One test builds the box rain twice and compares hashes of the final poses.
 * The other loads the sample scene, feeds it a scripted tap and follows that tap through the ray
 * hit to the ball at rest.
 */
#include <glm/geometric.hpp>

#include "Bench/Physics3D/BoxRainScene.h"
#include "Engine/Input/Input.h"
#include "Engine/Input/ScriptedInputSource.h"
#include "Engine/Physics3D/Physics3DSample.h"
#include "Engine/Physics3D/Physics3DSetup.h"
#include "Engine/Platform/PresentationSetup.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Render/Camera.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Scene/SceneManager.h"
#include "Tests/Engine/Physics3D/Physics3DFixture.h"

namespace Physics3DTest {
namespace {

class Physics3DSceneTest : public Physics3DFixture {
protected:
    // The scripted source is a local variable of its test, so Input must let go of it here, also
    // when an ASSERT ended the test early. The handler is removed only if one was added, which its
    // owner shows.
    void TearDown() override {
        Input::SetSource(nullptr);
        if (inputKey_.owner) Runtime::Get().onInputRead.Remove(inputKey_);
        Physics3DFixture::TearDown();
    }
    HandlerKey inputKey_;
};

// Both resets come before the build so that a second run in the same process starts from the same
// state as the first.
uint64_t RunBoxRain(int steps) {
    Runtime::Get().Reset();
    Physics::ResetForTesting();
    std::vector<Rigidbody*> bodies = BoxRain::Build();
    for (int i = 0; i < steps; ++i) Runtime::Get().Step(0.02);
    return BoxRain::HashPoses(bodies);
}

TEST_F(Physics3DSceneTest, TheBoxRainRunsTheSameTwice) {
    const uint64_t first = RunBoxRain(60);
    const uint64_t second = RunBoxRain(60);
    EXPECT_EQ(first, second);
}

// The sample scene, headless: a scripted tap's ray from the camera meets the ground, and the
// ball dropped there lands on it.
TEST_F(Physics3DSceneTest, TheSampleScenesTapHitsTheGroundAndDropsABall) {
    RegisterPresentation();
    RegisterPhysics3D();
    Screen::SetSize(540, 960);
    ASSERT_TRUE(SceneManager::LoadScene("Physics3DSample"));
    Runtime::Get().Step(1.0 / 60);
    auto* sample = GameObject::FindObjectOfType<Physics3DSample>();
    ASSERT_NE(sample, nullptr);
    ASSERT_NE(Camera::main(), nullptr);

    ScriptedInputSource script;
    ASSERT_TRUE(script.Load(R"([{"frame": 2, "type": "tap", "x": 270, "y": 240}])"));
    Input::SetSource(&script);
    inputKey_ = Runtime::Get().onInputRead.Add([] { Input::Update(); });
    // 200 frames of 1/60 s are about 3.3 s, enough for the tap on frame 2 to be read and for the
    // ball to fall and settle.
    for (int i = 0; i < 200; ++i) Runtime::Get().Step(1.0 / 60);

    EXPECT_EQ(sample->taps, 1);
    ASSERT_TRUE(sample->lastTapHit);
    EXPECT_EQ(sample->lastHit.collider->gameObject()->name(), "Ground");
    EXPECT_GT(sample->lastHit.normal.y, 0.99f);
    ASSERT_NE(sample->lastBall, nullptr);
    const glm::vec3 rest = sample->lastBall->transform()->position();
    EXPECT_NEAR(rest.y, sample->lastHit.point.y + sample->ballRadius, 0.05f) << "the ball lies on the ground";
    // The towers stand: their top boxes are still well above the ground.
    GameObject* top = GameObject::Find("TowerA/Box4");
    ASSERT_NE(top, nullptr);
    EXPECT_GT(top->transform()->position().y, 3.5f);
}

} // namespace
} // namespace Physics3DTest
