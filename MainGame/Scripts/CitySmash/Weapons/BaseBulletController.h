#pragma once
#include <memory>

#include <glm/vec3.hpp>

#include "Engine/Scene/Behaviour.h"

namespace Engine {
class Collider;
class GameObject;
class Rigidbody;
} // namespace Engine

namespace CitySmash {

// A helicopter's bullet: it flies along its forward axis from the moment it is spawned; pieces,
// loose blocks and the ground end it, cars and animals it passes through stop or die.
class BaseBulletController : public Engine::Behaviour {
public:
    static constexpr float kPieceDamage = 60;
    static constexpr float kCraterRadius = 2;
    // How many physics steps back a ground contact may have begun.
    static constexpr int kLookBackSteps = 2;

    float speed = 80;
    std::shared_ptr<Engine::GameObject> explosionEffect;
    // The speed a loose block it hits is given.
    int damage = 20;

    void VisitFields(Engine::FieldVisitor& v) override;
    void OnTriggerEnter(Engine::Collider* other) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void End();
    void End(const glm::vec3& at);
    // Where the bullet's path went into the ground it is now inside.
    glm::vec3 EntryPoint(const Engine::Collider& ground) const;
    void DespawnThis();

    Engine::Rigidbody* m_body = nullptr;
    bool ended_ = false;
};

} // namespace CitySmash
