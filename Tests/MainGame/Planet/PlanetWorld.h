/*
 * Builds a small planet scene without the game's screens, for tests that work on the terrain and
 * manager directly. Set-up creates the camera rig and the terrain, hands both to the manager
 * together with scripted draws, and only then activates it. Tests advance time through `Frames`
 * and read the blocks back.
 */
#pragma once
#include "Engine/Physics3D/Physics.h"
#include "Engine/Render/Camera.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/LayerMask.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Terrain/BlockTerrain.h"
#include "MainGame/Scripts/GameLogic/PixelPlanetMgr.h"
#include "MainGame/Scripts/Manager/LayermaskMgr.h"
#include "Tests/MainGame/Planet/ScriptedPlanetDraws.h"
#include "Tests/MainGame/WorldFixture.h"

// A planet manager with its terrain and the camera rig (pivot, pitch node, camera, spawn point)
// on the virtual clock, drawing from scripted draws.
class PlanetWorld : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Engine::Physics::ResetForTesting();
        // Must come before the terrain looks up its chunk layer by name below.
        LayermaskMgr::RegisterLayers();
        auto* pivot = Engine::GameObject::Create("CameraRoot");
        auto* pitch = Engine::GameObject::Create("CameraParent");
        pitch->transform()->SetParent(pivot->transform(), false);
        auto* cam = Engine::GameObject::Create("Main Camera");
        cam->transform()->SetParent(pitch->transform(), false);
        camera = cam->AddComponent<Engine::Camera>();
        Engine::GameObject::Create("PointSpawn")->transform()->SetParent(cam->transform(), false);
        auto* root = Engine::GameObject::Create("PixelPlanetMgr");
        // Kept inactive while the parts are added, so the manager's camera and draws are set
        // before it becomes active.
        root->SetActive(false);
        auto* planet = Engine::GameObject::Create("Planet");
        planet->transform()->SetParent(root->transform(), false);
        terrain = planet->AddComponent<Engine::BlockTerrain>();
        // One look for each block id from 0 to 16.
        terrain->looks.assign(17, {Engine::Color::white(), -1});
        terrain->chunkLayer = Engine::LayerMask::NameToLayer(LayermaskMgr::Layer_CorePlanet);
        mgr = root->AddComponent<PixelPlanetMgr>();
        mgr->maincam = camera;
        // The manager keeps a bare pointer to this member, which lives until after tear-down.
        mgr->draws = &draws;
        root->SetActive(true);
    }
    static void Frames(int n, double dt = 1.0 / 90) {
        for (int i = 0; i < n; ++i) Engine::Runtime::Get().Step(dt);
    }
    int SolidCount() const {
        int n = 0;
        for (const auto& [key, chunk] : terrain->grid().chunks()) n += chunk.solidCount;
        return n;
    }
    Engine::BlockId At(int x, int y, int z) const { return terrain->GetBlock({x, y, z}); }

    ScriptedPlanetDraws draws;
    Engine::Camera* camera = nullptr;
    Engine::BlockTerrain* terrain = nullptr;
    PixelPlanetMgr* mgr = nullptr;
};
