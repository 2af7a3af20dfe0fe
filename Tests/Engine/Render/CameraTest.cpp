/*
 * Checks that a camera's conversions between screen, world and ray agree with each other. Each
 * CameraTest runs twice, once orthographic and once perspective, on the same tilted camera and a
 * 1080 x 2520 screen. The tests mostly convert there and back, so they need no table of expected
 * matrices. The scene and the screen are global, so the fixture resets both before and after each
 * test; the last test, on the choice of main camera, resets the scene itself.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "Engine/Platform/Screen.h"
#include "Engine/Render/Camera.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"

using namespace Engine;

namespace {
// The bool parameter is true for orthographic and false for perspective.
struct CameraTest : ::testing::TestWithParam<bool> {
    void SetUp() override {
        Runtime::Get().Reset();
        Screen::Reset();
        Screen::SetSize(1080, 2520);
        auto* go = GameObject::Create("cam");
        go->transform()->SetPosition({1, 2, -10});
        // Turned about all three axes and moved off the origin, so a mixed-up axis or a missing
        // translation cannot cancel out.
        go->transform()->SetEulerAngles({10, 20, 5});
        cam = go->AddComponent<Camera>();
        cam->orthographic = GetParam();
        cam->orthographicSize = 6;
        cam->fieldOfView = 50;
    }
    void TearDown() override {
        Runtime::Get().Reset();
        Screen::Reset();
    }
    // Belongs to the scene object that SetUp creates, so it must not be used after the runtime is
    // reset.
    Camera* cam = nullptr;
};

void ExpectNear(glm::vec3 a, glm::vec3 b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}
} // namespace

TEST_P(CameraTest, ScreenWorldRoundTrips) {
    const glm::vec3 screens[] = {{540, 1260, 10}, {0, 0, 3}, {1079, 2519, 25}, {200, 2000, 0.5f}};
    for (const auto& s : screens) {
        const glm::vec3 w = cam->ScreenToWorldPoint(s);
        // Compared on the viewport (fractions of the screen) and in world units of depth.
        const glm::vec3 back = cam->WorldToScreenPoint(w);
        // Dividing by the screen size makes one tolerance fit both axes: 1e-4 is about 0.11 pixel
        // of 1080 and 0.25 pixel of 2520.
        ExpectNear({back.x / 1080, back.y / 2520, back.z}, {s.x / 1080, s.y / 2520, s.z}, 1e-4f,
                   "screen -> world -> screen");
        // z is the distance along the camera's forward axis.
        EXPECT_NEAR(glm::dot(w - cam->transform()->position(), cam->transform()->forward()), s.z, 1e-4f);
    }
    const glm::vec3 worlds[] = {{0, 0, 0}, {3, -2, 5}, {-4, 7, 12}};
    for (const auto& w : worlds) {
        ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(w)), w, 1e-4f, "world -> screen -> world");
    }
}

TEST_P(CameraTest, ScreenPointRayPassesThroughTheWorldPoint) {
    const glm::vec3 target(2, -1, 6);
    const glm::vec3 s = cam->WorldToScreenPoint(target);
    const Ray ray = cam->ScreenPointToRay(s);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    // The direction has length 1, so this is the distance along the ray to its point closest to
    // the target. If that point equals the target, the ray passes through it.
    const float along = glm::dot(target - ray.origin, ray.direction);
    ExpectNear(ray.GetPoint(along), target, 1e-4f, "ray hits the point");
    if (cam->orthographic) ExpectNear(ray.direction, cam->transform()->forward(), 1e-5f, "ortho rays are parallel");
}

TEST_P(CameraTest, ViewportFollowsTheWindow) {
    const glm::vec3 centre = cam->ScreenToWorldPoint({540, 1260, 10});
    Screen::SetSize(540, 1260);
    // Half the size in both directions moves the centre pixel from (540, 1260) to (270, 630) and
    // must give the same world point, so the camera has to read the current screen size on each
    // call.
    ExpectNear(cam->ScreenToWorldPoint({270, 630, 10}), centre, 1e-4f, "centre stays centre");
    EXPECT_FLOAT_EQ(cam->aspect(), 540.0f / 1260.0f);
}

INSTANTIATE_TEST_SUITE_P(Projections, CameraTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Orthographic" : "Perspective"; });

TEST(CameraMain, PrefersTheMainCameraTag) {
    Runtime::Get().Reset();
    auto* a = GameObject::Create("a")->AddComponent<Camera>();
    auto* bGo = GameObject::Create("b");
    bGo->SetTag("MainCamera");
    auto* b = bGo->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), b);
    // An inactive camera does not count even with the tag, so the choice falls back to the
    // untagged one.
    bGo->SetActive(false);
    EXPECT_EQ(Camera::main(), a);
    Runtime::Get().Reset();
    EXPECT_EQ(Camera::main(), nullptr);
}
