#pragma once
#include "Engine/Animation/Animator.h"
#include "Engine/Physics3D/Collision.h"
#include "MainGame/Scripts/CitySmash/BaseAnimalController.h"
#include "MainGame/Scripts/CitySmash/BaseCarController.h"
#include "Tests/MainGame/CitySmash/CityObjectsFixture.h"

// What the city's weapons hit, made in code: loose blocks, parked cars and animals on the
// "debris" layer, without gravity so they wait where they are put.
class WeaponTargetsFixture : public CityObjectsFixture {
protected:
    static constexpr const char* kAnimator = R"({"layers": [{"name": "Base", "defaultState": "Idle", "states": [
        {"name": "Idle", "clip": {"length": 1, "loop": true, "curves": []}}]}]})";

    // A loose box with the given tag.
    static Engine::GameObject* Loose(const char* tag, glm::vec3 at, glm::vec3 size = glm::vec3(1)) {
        Engine::GameObject* go = Engine::GameObject::Create(tag);
        go->SetTag(tag);
        go->SetLayer(Layer("debris"));
        go->transform()->SetPosition(at);
        go->AddComponent<Engine::Rigidbody>()->SetUseGravity(false);
        go->AddComponent<Engine::BoxCollider>()->SetSize(size);
        return go;
    }
    static CitySmash::BaseAnimalController* Animal(glm::vec3 at, glm::vec3 size = glm::vec3(1)) {
        Engine::GameObject* go = Loose("animal", at, size);
        go->SetActive(false);
        go->AddComponent<Engine::Animator>()->SetController(Engine::AnimatorController::Parse(kAnimator));
        auto* a = go->AddComponent<CitySmash::BaseAnimalController>();
        go->SetActive(true);
        return a;
    }
    // A parked car: a root with the body and the car component, its collider on a child.
    static CitySmash::BaseCarController* Car(glm::vec3 at) {
        Engine::GameObject* root = Engine::GameObject::Create("Car");
        root->SetActive(false);
        root->SetTag("car");
        root->transform()->SetPosition(at);
        root->AddComponent<Engine::Rigidbody>()->SetUseGravity(false);
        Engine::GameObject* body = Engine::GameObject::Create("Body", root->transform());
        body->SetTag("car");
        body->SetLayer(Layer("debris"));
        body->AddComponent<Engine::BoxCollider>();
        auto* car = root->AddComponent<CitySmash::BaseCarController>();
        car->speed = 0;
        root->SetActive(true);
        return car;
    }
    static Engine::GameObject* CarBody(CitySmash::BaseCarController* car) {
        return car->transform()->GetChild(0)->gameObject();
    }
    // A collision report of a contact with `other`.
    static Engine::Collision HitBy(Engine::GameObject* other) {
        Engine::Collision c;
        c.gameObject = other;
        c.collider = other->GetComponent<Engine::Collider>();
        c.rigidbody = other->GetComponent<Engine::Rigidbody>();
        return c;
    }
};
