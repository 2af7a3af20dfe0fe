/*
 * Feeds hand-made events to Input and checks the state it shows after each Update. Events wait in
 * a queue until Update, which stands for one frame, so the number of Update calls between
 * expectations matters. The last test swaps the device for a script, whose entries fall due by
 * frame number or by the clock.
 */
#include <gtest/gtest.h>

#include "Engine/Core/Time.h"
#include "Engine/Input/Input.h"
#include "Engine/Input/ScriptedInputSource.h"

using namespace Engine;

namespace {
InputEvent Pointer(InputEvent::Kind kind, int id, float x, float y) {
    InputEvent e;
    e.kind = kind;
    e.pointerId = id;
    e.position = {x, y};
    return e;
}
// Input is static state shared by the tests, so each one starts from a reset. TearDown takes a
// script out as the source before it resets, so the next test is back on the device.
struct InputTest : ::testing::Test {
    void SetUp() override { Input::Reset(); }
    void TearDown() override {
        Input::SetSource(nullptr);
        Input::Reset();
    }
};
} // namespace

TEST_F(InputTest, PressAndReleaseInOneFrameAreSeenOverTwo) {
    // Both events are queued before a single Update. The release is held back until the next one,
    // so a quick tap still gives one frame with the button down and one with it up.
    Input::QueueEvent(Pointer(InputEvent::Kind::PointerDown, 0, 10, 20));
    Input::QueueEvent(Pointer(InputEvent::Kind::PointerUp, 0, 10, 20));
    Input::Update();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Input::Update();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Input::Update();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    // The pointer stays where it was last seen after the touch has gone.
    EXPECT_EQ(Input::mousePosition(), glm::vec3(10, 20, 0));
}

TEST_F(InputTest, TouchPhasesAndTheSecondFingerDoNotMoveThePrimaryPointer) {
    Input::QueueEvent(Pointer(InputEvent::Kind::PointerDown, 1, 0, 0));
    Input::Update();
    // Finger 2 lands at (50, 50) in the same frame in which finger 1 moves from (0, 0) to (5, 0).
    // The mouse position must follow finger 1, which was down first, and read (5, 0).
    Input::QueueEvent(Pointer(InputEvent::Kind::PointerDown, 2, 50, 50));
    Input::QueueEvent(Pointer(InputEvent::Kind::PointerMove, 1, 5, 0));
    Input::Update();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(5, 0));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(Input::mousePosition(), glm::vec3(5, 0, 0));
    // A frame without events turns Moved into Stationary, and the button stays held.
    Input::Update();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_TRUE(Input::GetMouseButton(0));
}

TEST_F(InputTest, KeysDownHeldUp) {
    InputEvent k;
    k.kind = InputEvent::Kind::KeyDown;
    k.key = KeyCode::Escape;
    Input::QueueEvent(k);
    Input::Update();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    Input::Update();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    k.kind = InputEvent::Kind::KeyUp;
    Input::QueueEvent(k);
    Input::Update();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

TEST_F(InputTest, ScriptReplacesTheDeviceAndPlaysByFrameAndTime) {
    // The second script entry is due at time 1.0, so the clock has to start from a known point.
    Time::Reset();
    ScriptedInputSource script;
    ASSERT_TRUE(script.Load(R"([
        {"frame": 1, "type": "tap", "x": 30, "y": 40},
        {"time": 1.0, "type": "key", "key": "Back"}
    ])"));
    Input::SetSource(&script);
    Input::QueueEvent(Pointer(InputEvent::Kind::PointerDown, 0, 1, 1));  // the device is ignored...
    EXPECT_FALSE(Input::acceptsDeviceEvents());                          // ...by backends that ask
    // This reset leaves the script in place as the source: the updates below still play its tap.
    Input::Reset();
    Input::Update();  // frame 0
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    Input::Update();  // frame 1
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(30, 40, 0));
    // A tap is one entry but takes two frames, down on frame 1 and up on the next.
    Input::Update();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    // Updates alone do not make the key entry due; only moving the clock on to 1.0 does.
    Time::AdvanceRealtime(1.0);
    Input::Update();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    Input::Update();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_TRUE(script.finished());
    EXPECT_FALSE(script.Load(R"([{"type": "wiggle"}])"));
}
