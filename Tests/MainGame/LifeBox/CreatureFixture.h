#pragma once
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/RandomScript.h"
#include "Engine/Core/Time.h"
#include "Engine/Physics2D/BoxCollider2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/LayerMask.h"
#include "MainGame/Scripts/Utils/SimplePool.h"
#include "Tests/MainGame/LifeBox/LifeBoxFixture.h"

// The life box with the real creature templates, walls and props built in the test, and
// scripted random draws.
class CreatureFixture : public LifeBoxFixture {
protected:
    using D = DotElementType;

    void TearDown() override {
        Engine::RandomScript::Clear();
        Engine::Time::SetTimeScale(1);
        LifeBoxFixture::TearDown();
    }

    // A body of the kind's own template; `floating` turns its gravity off so that it stays put.
    Engine::GameObject* Put(D kind, glm::vec2 at, bool floating = true) {
        Engine::GameObject* go = mgr->SpawnElement(kind, at, glm::quat(1, 0, 0, 0), true);
        if (go && floating) Body(go)->SetGravityScale(0);
        return go;
    }
    // The same, at rest: a pooled body comes back with the velocity it left with.
    Engine::GameObject* PutAtRest(D kind, glm::vec2 at) {
        Engine::GameObject* go = Put(kind, at);
        if (go) Body(go)->SetVelocity({0, 0});
        return go;
    }
    static Engine::Rigidbody2D* Body(Engine::GameObject* go) { return go->GetComponent<Engine::Rigidbody2D>(); }
    template <class T>
    static T* As(Engine::GameObject* go) {
        return go ? go->GetComponent<T>() : nullptr;
    }

    // A static box on "solid" (a stone or a wall by its tag), switched with SetActive.
    Engine::GameObject* Wall(glm::vec2 center, glm::vec2 size, const char* tag = "stone") {
        Engine::GameObject* wall = Engine::GameObject::Create("wall");
        wall->SetTag(tag);
        wall->SetLayer(Engine::LayerMask::NameToLayer("solid"));
        wall->transform()->SetPosition({center, 0});
        wall->AddComponent<Engine::BoxCollider2D>()->SetSize(size);
        return wall;
    }

    // A pooled body with a tag on a layer and no element rule (fire, acid, a victim …),
    // floating unless it is given gravity.
    Engine::GameObject* Prop(const char* tag, const char* layer, glm::vec2 at, float radius = 0.03f,
                             Engine::RigidbodyType2D type = Engine::RigidbodyType2D::Dynamic) {
        auto t = Engine::GameObject::CreateTemplate(std::string("prop_") + tag);
        t->SetTag(tag);
        t->SetLayer(Engine::LayerMask::NameToLayer(layer));
        auto* body = t->AddComponent<Engine::Rigidbody2D>();
        body->SetBodyType(type);
        body->SetGravityScale(0);
        t->AddComponent<Engine::CircleCollider2D>()->SetRadius(radius);
        props_.push_back(t);
        return SimplePool::Spawn(t.get(), glm::vec3(at, 0), glm::quat(1, 0, 0, 0));
    }

    static void Frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) Step(dt);
    }
    static void Seconds(double s, double dt = 1.0 / 60) { Frames(int(s / dt + 0.5), dt); }

    // Live elements of a kind anywhere in the scene.
    static int LiveOf(D kind) {
        int n = 0;
        for (BaseDotElement* e : Engine::GameObject::FindObjectsOfType<BaseDotElement>()) {
            if (e->elementType == kind && e->gameObject()->activeInHierarchy()) ++n;
        }
        return n;
    }
    static std::string StateOf(Engine::Animator* a, int layer = 0) {
        return a ? a->GetCurrentAnimatorStateInfo(layer).name : std::string("(no animator)");
    }

    std::vector<std::shared_ptr<Engine::GameObject>> props_;
};
