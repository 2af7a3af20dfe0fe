#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Engine/Core/Random.h"
#include "Engine/Input/Input.h"
#include "Engine/Physics3D/Physics3DSetup.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Render/FrameRenderer.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Terrain/BlockTerrain.h"
#include "Engine/UI/EventSystem.h"
#include "MainGame/Scripts/GameLogic/PixelPlanetMgr.h"
#include "MainGame/Scripts/Manager/UIMgr.h"
#include "MainGame/Scripts/UI/UIGameplayPixelPlanet.h"
#include "Tests/Engine/Render/OffscreenGL.h"
#include "Tests/MainGame/ShellFixture.h"

// The whole game entered into the planet mode from the home screen, stepped at the mode's 90 Hz;
// taps go through the input queue as a player's would. A test that draws makes its offscreen
// context before `EnterPlanet()`.
class PlanetGameFixture : public ShellFixture {
protected:
    static constexpr double kFrame = 1.0 / 90;

    explicit PlanetGameFixture(uint32_t seed) : seed_(seed) {}

    void SetUp() override {
        ShellFixture::SetUp();
        Engine::RegisterPhysics3D();  // as the game's start does
        uiHook_ = Engine::Runtime::Get().onInputRead.Add([] { Engine::EventSystem::Process(); });
        Engine::Random::InitState(seed_);
    }
    void TearDown() override {
        Engine::Runtime::Get().onInputRead.Remove(uiHook_);
        ShellFixture::TearDown();
    }

    // Home screen → planet button → the first planet built and ready for taps.
    void EnterPlanet() {
        game = StartShell();
        ASSERT_NE(game, nullptr);
        ClickHomeButton("bt_planetdestroy");
        Step();
        mgr = PixelPlanetMgr::instance;
        ASSERT_NE(mgr, nullptr);
        ui = game->uiMgr->uiGameplayPixelPlanet;
        ASSERT_NE(ui, nullptr);
        for (int i = 0; i < 300 && !mgr->isPlanetReady(); ++i) Step();
        ASSERT_TRUE(mgr->isPlanetReady());
        Step(kFrame);
    }

    static glm::vec2 Centre() { return {Engine::Screen::width() * 0.5f, Engine::Screen::height() * 0.5f}; }
    static void Pointer(Engine::InputEvent::Kind kind, glm::vec2 at) {
        Engine::InputEvent e;
        e.kind = kind;
        e.position = at;
        Engine::Input::QueueEvent(e);
    }
    static void Tap(glm::vec2 at = Centre()) {
        Pointer(Engine::InputEvent::Kind::PointerDown, at);
        Step(kFrame);
        Pointer(Engine::InputEvent::Kind::PointerUp, at);
        Step(kFrame);
    }
    static void Frames(double seconds) {
        for (int i = 0; i < int(seconds * 90 + 0.5); ++i) Step(kFrame);
    }
    // Solid blocks of the current planet.
    static int Blocks() {
        int n = 0;
        for (const auto& [key, chunk] : PixelPlanetMgr::instance->Terrain()->grid().chunks()) n += chunk.solidCount;
        return n;
    }
    // The frame as drawn now; also written as NAME.png under $PLANET_SCREENSHOTS when that is set.
    static std::unique_ptr<Engine::Texture2D> Shot(EngineTest::OffscreenGL& gl, const char* name) {
        Engine::FrameRenderer::Render();
        auto shot = std::make_unique<Engine::Texture2D>(1, 1);
        EXPECT_TRUE(gl.backend->ReadPixels(*shot));
        if (const char* dir = std::getenv("PLANET_SCREENSHOTS")) shot->WritePNG(std::string(dir) + "/" + name + ".png");
        return shot;
    }

    GameMgr* game = nullptr;
    PixelPlanetMgr* mgr = nullptr;
    UIGameplayPixelPlanet* ui = nullptr;

private:
    uint32_t seed_;
    Engine::HandlerKey uiHook_{};
};
