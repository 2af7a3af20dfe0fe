#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "MainGame/Scripts/DotElement/BaseDotElement.h"

namespace Engine {
class Rigidbody2D;
class Transform;
} // namespace Engine

// A man or a woman (and the base of children and old people): ages into an old human, hops
// on water, stone and walls, wobbles its limbs, burns to ash, drowns faster in water, can be
// poisoned; a healthy man meeting a woman makes a child and both parents old.
class BaseHuman : public BaseDotElement {
public:
    float youngtime = 60.0f;
    float lifeTime = 120.0f;
    float cntYoungTime = 0;
    float cntdown_lifetime = 0;
    Engine::Transform* trChainLeg1 = nullptr;
    Engine::Transform* trChainLeg2 = nullptr;
    Engine::Transform* trChainHand1 = nullptr;
    Engine::Transform* trChainHand2 = nullptr;
    glm::vec3 defChainPos{0, -0.08f, 0};
    Engine::Rigidbody2D* m_rigibody = nullptr;
    Engine::Transform* trPointCenter = nullptr;
    Engine::GameObject* go_effect_toxicosis = nullptr;
    bool isCollisionFemale = false;
    bool isToxicosis = false;

    static constexpr float kWaterDrainPerFrame = 0.08f;

    void VisitFields(Engine::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnContact(const Engine::Collision2D& collision) override;

    virtual void SetToxicosis();
    // Restarts the limb wobble.
    void RunAnim();

private:
    void Hop(const Engine::Collision2D& collision, int chance, float up, float minSpeed);
    void WobbleLimb(Engine::Transform* limbEnd);
    void KillLimbTweens();
    void Birth(Engine::GameObject* woman);
    bool InWater() const;
    glm::vec2 Position2D() const;
};
