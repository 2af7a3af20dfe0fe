#pragma once
#include <glm/gtc/quaternion.hpp>

#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Physics2D/Collision2D.h"
#include "Engine/Scene/GameObject.h"
#include "Tests/MainGame/LifeBox/LifeBoxFixture.h"

// The life box with the shipped templates, and contacts handed to an element directly, so that a
// test says exactly which bodies touched and in which order.
class LifeBoxPlantFixture : public LifeBoxFixture {
protected:
    using D = DotElementType;

    Engine::GameObject* Put(D kind, glm::vec2 at) { return mgr->SpawnElement(kind, at, glm::quat(1, 0, 0, 0), true); }

    template <class T>
    T* PutAs(D kind, glm::vec2 at) {
        Engine::GameObject* go = Put(kind, at);
        return go ? go->GetComponent<T>() : nullptr;
    }

    // `receiver` feels a contact with `other`, touched at `part` (by default other's collider).
    static void Touch(Engine::GameObject* receiver, Engine::GameObject* other, Engine::Collider2D* part = nullptr) {
        Engine::Collision2D c;
        c.gameObject = other;
        c.collider = part ? part : other->GetComponentInChildren<Engine::Collider2D>();
        c.contactCount = 1;
        receiver->GetComponent<BaseDotElement>()->OnCollisionEnter2D(c);
    }

    // One water drop drunk (or refused) by `receiver`; returns the drop.
    Engine::GameObject* Drop(Engine::GameObject* receiver) {
        Engine::GameObject* water = Put(D::Water, {1.8f, 1.8f});
        Touch(receiver, water);
        return water;
    }

    // A plain object with a tag, as a wall or an untagged neighbour.
    Engine::GameObject* Tagged(const char* tag) {
        Engine::GameObject* go = Engine::GameObject::Create(tag);
        if (*tag) go->SetTag(tag);
        return go;
    }

    // The element of a kind that the pool handed out last.
    Engine::GameObject* LastOf(D kind) { return SimplePool::GetLastActiveobj(prefabs().GetDotElementPrefab(kind)); }

    int Count(D key) const { return mgr->dictCountElement.at(key); }
};
