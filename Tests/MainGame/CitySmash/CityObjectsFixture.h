/*
 * Gives tests of breakable city pieces a small physics world that runs on a fixed clock, without
 * loading a city. A test builds a piece in code, lets it settle, acts on it and then reads back
 * how many fragments burn or have come loose. Physics and the scripted draws are static state, so
 * they are reset around each test, physics both before the shell starts and after it is torn down.
 */
#pragma once
#include <string>
#include <vector>

#include "Engine/Core/Random.h"
#include "Engine/Physics3D/BoxCollider.h"
#include "Engine/Physics3D/Physics.h"
#include "Engine/Physics3D/Physics3DSetup.h"
#include "Engine/Physics3D/Rigidbody.h"
#include "Engine/Scene/LayerMask.h"
#include "Engine/Scene/Transform.h"
#include "MainGame/Scripts/CitySmash/CityDraws.h"
#include "MainGame/Scripts/CitySmash/FireEffectController.h"
#include "MainGame/Scripts/CitySmash/GroupFractionController.h"
#include "MainGame/Scripts/Manager/GameEvents.h"
#include "MainGame/Scripts/Manager/GeneralVariables.h"
#include "Tests/MainGame/ShellFixture.h"

// The shell started, an empty 3-D world with a ground slab whose top is at y = 0, seeded draws,
// and builders for city objects made in code. One Fixed() is one 0.02 s physics step.
class CityObjectsFixture : public ShellFixture {
protected:
    void SetUp() override {
        Engine::Physics::ResetForTesting();
        ShellFixture::SetUp();
        Engine::RegisterPhysics3D();
        StartShell();
        // A fixed seed makes the random draws the same from run to run.
        Engine::Random::InitState(32);
        events = GameMgr::instance->gameEvents.get();
        state = GameMgr::instance->generalVariables.get();
        state->cntFireEffectInScene = 0;
        Engine::GameObject* ground = Engine::GameObject::Create("Ground");
        ground->SetLayer(Layer("ground"));
        // With a height of 1 and its centre at -0.5 the slab ends at y = 0. It reaches from -100
        // to 100 along x and z, so pieces must stand within that range.
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<Engine::BoxCollider>()->SetSize({200, 1, 200});
    }
    void TearDown() override {
        // Runs even when a test stopped at a failed ASSERT, so a script it left in place cannot
        // feed the next test.
        CitySmash::CityDraws::ScriptIntsForTesting({});
        CitySmash::CityDraws::ScriptFloatsForTesting({});
        ShellFixture::TearDown();
        Engine::Physics::ResetForTesting();
    }

    static int Layer(const char* name) { return Engine::LayerMask::NameToLayer(name); }
    static void Fixed(int steps = 1) {
        for (int i = 0; i < steps; ++i) Step(0.02);
    }
    // Game seconds in frames of 0.02 s.
    static void Seconds(double s) { Fixed(int(s / 0.02 + 0.5)); }

    // A fragment: a body with a box, tagged and layered "debris".
    static Engine::GameObject* Fragment(Engine::Transform* parent, const glm::vec3& local, float size = 1) {
        Engine::GameObject* f = Engine::GameObject::Create("Fragment", parent);
        f->SetTag("debris");
        f->SetLayer(Layer("debris"));
        f->transform()->SetLocalPosition(local);
        f->AddComponent<Engine::Rigidbody>();
        f->AddComponent<Engine::BoxCollider>()->SetSize(glm::vec3(size));
        return f;
    }

    // A piece of `columns` x 2 fragments of 1 unit standing on the ground at `at`, with one box
    // collider around them all; with `modelPart` the first fragment has a child "ModelPart".
    static CitySmash::GroupFractionController* Piece(const glm::vec3& at, int columns = 2, bool isGround = false,
                                                     bool modelPart = false) {
        Engine::GameObject* root = Engine::GameObject::Create("Piece");
        // The root stays inactive until fragments, collider and isGround are in place, so the
        // controller finds the finished piece when SetActive(true) wakes it.
        root->SetActive(false);
        root->SetLayer(Layer("debris"));
        root->transform()->SetPosition(at);
        // Centres the columns on the root: 2 columns give x = -0.5 and 0.5, 3 give -1, 0 and 1.
        // The two rows sit at y = 0.5 and 1.5.
        const float half = float(columns) * 0.5f;
        for (int x = 0; x < columns; ++x) {
            for (int y = 0; y < 2; ++y) Fragment(root->transform(), {float(x) + 0.5f - half, float(y) + 0.5f, 0});
        }
        // Child 0 is the bottom fragment of the first column, because the loops go through y
        // inside x.
        if (modelPart) Engine::GameObject::Create("ModelPart", root->transform()->GetChild(0));
        auto* box = root->AddComponent<Engine::BoxCollider>();
        box->SetSize({float(columns), 2, 1});
        // A height of 2 centred at 1 spans y from 0 to 2, just the two rows of fragments.
        box->SetCenter({0, 1, 0});
        auto* piece = root->AddComponent<CitySmash::GroupFractionController>();
        piece->isGround = isGround;
        root->SetActive(true);
        return piece;
    }
    // A piece past its settling second.
    CitySmash::GroupFractionController* SettledPiece(const glm::vec3& at, int columns = 2) {
        auto* p = Piece(at, columns);
        // 1.1 / 0.02 + 0.5 is cut to 55 steps, five more than the settling second takes.
        Seconds(1.1);
        // An EXPECT, because gtest's ASSERT macros return without a value and do not compile in a
        // function that returns a pointer.
        EXPECT_FALSE(p->isBreaked);
        return p;
    }

    static std::vector<Engine::GameObject*> Fragments(const CitySmash::GroupFractionController* piece) {
        std::vector<Engine::GameObject*> out;
        for (Engine::Transform* c : piece->transform()->children()) {
            // Looks at direct children only, so a "ModelPart" below a fragment is not counted.
            if (c->gameObject()->CompareTag("debris")) out.push_back(c->gameObject());
        }
        return out;
    }
    static int BurningFragments(const CitySmash::GroupFractionController* piece) {
        int n = 0;
        // The comparison adds 0 or 1, so a fragment with several fires still counts once.
        for (Engine::GameObject* f : Fragments(piece)) n += f->GetComponentInChildren<CitySmash::FireEffectController>() != nullptr;
        return n;
    }
    // True when each fragment has a body that physics moves and its own box switched on; one held
    // fragment makes it false. A piece with no fragments left also gives true, so check the count
    // where that matters. Each fragment must have both components, as they are used without a null
    // check.
    static bool FragmentsLoose(const CitySmash::GroupFractionController* piece) {
        for (Engine::GameObject* f : Fragments(piece)) {
            auto* b = f->GetComponent<Engine::Rigidbody>();
            if (b->isKinematic() || !f->GetComponent<Engine::BoxCollider>()->enabled()) return false;
        }
        return true;
    }

    // Both are borrowed from GameMgr, which owns them; SetUp fills them once the shell is running.
    GameEvents* events = nullptr;
    GeneralVariables* state = nullptr;
};
