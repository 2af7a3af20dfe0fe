#pragma once
#include <memory>
#include <vector>

#include "Engine/Core/Random.h"
#include "Engine/Physics2D/BoxCollider2D.h"
#include "Engine/Physics2D/CircleCollider2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Scene/LayerMask.h"
#include "MainGame/Scripts/DotElement/BaseDotElement.h"
#include "MainGame/Scripts/GameLogic/PsychicDustMgr.h"
#include "MainGame/Scripts/Manager/GeneralVariables.h"
#include "MainGame/Scripts/Manager/PrefabsMgr.h"
#include "MainGame/Scripts/Manager/SceneMgr.h"
#include "Tests/MainGame/ShellFixture.h"

// The shell in the life-box mode with a 4 x 4 box around the origin and a scripted finger in
// world units.
class LifeBoxFixture : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        Engine::Random::InitState(19);
        StartShell();
        GameMgr::instance->sceneMgr->LoadGameplayPsychic();
        // Past the screen's fitting of the box, which would move the bounds set below.
        for (int i = 0; i < 10; ++i) Step();
        mgr = PsychicDustMgr::instance;
        ASSERT_NE(mgr, nullptr);
        // The scene's walls stay out of the way of the test box.
        if (mgr->trContainBound) mgr->trContainBound->gameObject()->SetActive(false);
        mgr->minBoundGrid = {-2, -2};
        mgr->maxBoundGrid = {2, 2};
        mgr->useFakeFinger = true;
    }

    PrefabsMgr& prefabs() { return *GameMgr::instance->prefabMgr; }

    // A stand-in template of a kind: a body with a circle on the "element" layer.
    std::shared_ptr<Engine::GameObject> StandIn(DotElementType kind, const char* tag = nullptr, float radius = 0.04f,
                                                float gravity = 0) {
        auto t = Engine::GameObject::CreateTemplate("standin");
        if (tag) t->SetTag(tag);
        t->SetLayer(Engine::LayerMask::NameToLayer("element"));
        t->AddComponent<Engine::Rigidbody2D>()->SetGravityScale(gravity);
        t->AddComponent<Engine::CircleCollider2D>()->SetRadius(radius);
        t->AddComponent<BaseDotElement>()->elementType = kind;
        standIns_.push_back(t);
        return t;
    }
    void UseTemplate(DotElementType kind, std::shared_ptr<Engine::GameObject> t) {
        prefabs().dictElementPrefab[kind]._prefab = std::move(t);
    }

    // One frame with the finger: `press` on its first frame, `down` while held.
    void Finger(glm::vec2 at, bool down = true, bool press = false) {
        mgr->fakeMousePos = at;
        mgr->fakeButton = down;
        mgr->fakeButtonDown = press;
        Step();
        mgr->fakeButtonDown = false;
    }
    void Lock(bool on) { GameMgr::instance->generalVariables->isLockGameplay = on; }

    PsychicDustMgr* mgr = nullptr;
    std::vector<std::shared_ptr<Engine::GameObject>> standIns_;
};
