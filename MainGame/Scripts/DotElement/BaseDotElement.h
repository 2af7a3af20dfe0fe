#pragma once
#include <functional>

#include "Engine/Scene/Behaviour.h"
#include "MainGame/Scripts/DotElement/DotElementType.h"

namespace Engine {
class GameObject;
}

// The base of every body in the life box: keeps the manager's live counters as the body comes
// and goes, answers the clear-all event, and holds the contact rules of the kinds without a
// class of their own (water, stone, ash, acid, toxic) and of fire and gunpowder.
class BaseDotElement : public Engine::Behaviour {
public:
    DotElementType elementType = DotElementType::Water;

    void VisitFields(Engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCollisionEnter2D(const Engine::Collision2D& collision) final;

    // The contact rule; runs only while both sides are still live.
    virtual void OnContact(const Engine::Collision2D& collision);
    // Returns the element to its pool; the handler of the clear-all event.
    virtual void DespawnThis();

    Engine::Routine ieDelayDespawn(float time);
    Engine::Routine ieDelayAction(float time, std::function<void()> action);

    // Despawns an object unless it is already inactive (a second despawn changes nothing).
    static void Despawn(Engine::GameObject* obj);

protected:
    void BaseContact(const Engine::Collision2D& collision);

private:
    void Count(int delta) const;
    bool subscribed_ = false;
};
