#pragma once
#include <memory>

#include "Engine/Scene/Behaviour.h"

namespace Engine {
class GameObject;
class Rigidbody;
} // namespace Engine

// The base of the planet mode's bullets: a body with a trigger that flies along its forward
// axis from activation, digs where it touches the planet (or damages a shield), shows its
// explosion and returns to its pool; one that flies past everything is pooled once it is far
// from the planet.
class BaseBullet : public Engine::Behaviour {
public:
    static constexpr float kShieldDamage = 20;

    float speed = 0;
    std::shared_ptr<Engine::GameObject> explosionEffect;
    float radiusHole = 0;

    void OnTriggerEnter(Engine::Collider* other) override;
    void Update() override;
    void OnSwitchPlanet();
    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    Engine::Rigidbody* m_rigibody = nullptr;
};
