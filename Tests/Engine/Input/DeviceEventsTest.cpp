/*
 * Pushes raw SDL events through the offscreen backend and checks what the engine makes of them.
 * PollEvents takes them off SDL's queue, Input::Update then makes pointers and keys visible to the
 * getters, while focus changes reach their callback during PollEvents. The 100 by 200 window size
 * is what the expected positions are worked out from.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <vector>

#include "Engine/Input/Input.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Services/ApplicationFocus.h"
#include "Tests/Engine/Render/OffscreenGL.h"

using namespace Engine;

// SDL events pushed into the queue stand in for a real mouse, finger and keyboard.
TEST(DeviceEvents, MouseFingersAndKeysReachInputWithYUp) {
    EngineTest::OffscreenGL gl(100, 200);
    REQUIRE_OFFSCREEN_GL(gl);
    Input::Reset();
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = 0;
    e.button.x = 10;
    // Input counts y from the bottom, so 200 - 30 = 170 is expected.
    e.button.y = 30;  // from the top
    SDL_PushEvent(&e);
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 77;
    // SDL gives finger positions as fractions of the window: x is 0.5 * 100 = 50, and y turned
    // upwards is (1 - 0.25) * 200 = 150.
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.25f;
    SDL_PushEvent(&f);
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_AC_BACK;
    SDL_PushEvent(&k);
    ASSERT_TRUE(gl.backend->PollEvents());
    Input::Update();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(10, 170, 0));
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);  // the mouse
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);  // the first finger
    EXPECT_EQ(Input::GetTouch(1).position, glm::vec2(50, 150));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));  // the phone's Back key

    // Window focus lost and regained: the app's pause and resume.
    ApplicationFocus::ResetForTesting();
    std::vector<bool> focus;
    ApplicationFocus::onFocusChanged().Add([&](bool on) { focus.push_back(on); });
    for (Uint8 change : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}) {
        SDL_Event w{};
        w.type = SDL_WINDOWEVENT;
        w.window.event = change;
        SDL_PushEvent(&w);
    }
    ASSERT_TRUE(gl.backend->PollEvents());
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));
    // The callback captures the local vector by reference, so it must not stay registered after
    // the test.
    ApplicationFocus::ResetForTesting();

    SDL_Event q{};
    q.type = SDL_QUIT;
    SDL_PushEvent(&q);
    EXPECT_FALSE(gl.backend->PollEvents());
    Input::Reset();
}
