#pragma once
#include <memory>

#include <glm/vec3.hpp>

#include "Engine/Scene/Routine.h"
#include "MainGame/Scripts/Weapon/BaseWeaponController.h"

namespace Engine {
class GameObject;
class Rigidbody;
} // namespace Engine

// The electric bomb: flies at the tapped point under a pull toward the planet's centre; its
// first contact digs a small hole, and 3 s later the big blast digs a wide one at the same
// point and the bomb returns to its pool.
class ElectricBomb : public BaseWeaponController {
public:
    static constexpr float kShieldDamage = 70;
    static constexpr float kSpeed = 35;
    static constexpr float kPull = 2.5f;
    static constexpr float kFirstRadius = 3;
    static constexpr float kBlastRadius = 9;
    static constexpr float kBlastDelay = 3;

    std::shared_ptr<Engine::GameObject> explosionEffect;
    Engine::Rigidbody* m_rigibody = nullptr;
    bool isFirstTrigger = true;

    void FlyToTarget(const glm::vec3& targetpos);

    void Update() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void VisitFields(Engine::FieldVisitor& v) override;

    // The pending big blast, running from the first contact until it goes off or the bomb leaves.
    const Engine::Coroutine& pendingBlast() const { return corouBlast_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Blast(glm::vec3 point, bool dig);
    Engine::Coroutine corouBlast_;
};
