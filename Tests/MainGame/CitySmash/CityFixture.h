#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Random.h"
#include "Engine/Input/Input.h"
#include "Engine/Render/Camera.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Resources/TextAsset.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Terrain/BlockTerrain.h"
#include "MainGame/Scripts/CitySmash/CitySmashMgr.h"
#include "MainGame/Scripts/Manager/GeneralVariables.h"
#include "MainGame/Scripts/Manager/PrefabsMgr.h"
#include "MainGame/Scripts/Manager/SceneMgr.h"
#include "Tests/MainGame/ShellFixture.h"

// The shell with the city mode entered from the home screen, the first city's ground built.
class CityFixture : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        Engine::Random::InitState(30);
        StartShell();
    }
    void TearDown() override {
        ShellFixture::TearDown();
        Engine::Resources::UnloadAll();
    }

    CitySmash::CitySmashMgr* Enter() {
        GameMgr::instance->sceneMgr->LoadGameplayCityDestroy();
        mgr = CitySmash::CitySmashMgr::instance;
        // The ground's colliders are there once its builds are applied.
        Frames(4);
        return mgr;
    }
    static void Frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) Step(dt);
    }

    // Text resources standing in for map files.
    static void UseText(const std::string& path, std::string text) {
        Engine::Resources::Insert<Engine::TextAsset>(path, std::make_shared<Engine::TextAsset>(path, std::move(text)));
    }
    PrefabsMgr& prefabs() { return *GameMgr::instance->prefabMgr; }
    GeneralVariables& vars() { return *GameMgr::instance->generalVariables; }
    Engine::BlockTerrain& ground() { return *mgr->voxelmap; }

    // The live "Map" roots of the scene.
    static std::vector<Engine::GameObject*> MapRoots() {
        std::vector<Engine::GameObject*> out;
        for (Engine::GameObject* r : Engine::GameObject::AllRoots()) {
            if (r->name() == "Map" && !r->IsDestroying()) out.push_back(r);
        }
        return out;
    }

    // A finger down on the screen point of a world point this frame, up the next.
    void TapWorld(glm::vec3 world, double dt = 1.0 / 60) {
        const glm::vec3 screen = mgr->maincam->WorldToScreenPoint(world);
        Tap({screen.x, screen.y}, dt);
    }
    static void Tap(glm::vec2 screen, double dt = 1.0 / 60, int pointer = 0) {
        Engine::InputEvent e;
        e.kind = Engine::InputEvent::Kind::PointerDown;
        e.pointerId = pointer;
        e.position = screen;
        Engine::Input::QueueEvent(e);
        Step(dt);
        e.kind = Engine::InputEvent::Kind::PointerUp;
        Engine::Input::QueueEvent(e);
        Step(dt);
    }

    CitySmash::CitySmashMgr* mgr = nullptr;
};
