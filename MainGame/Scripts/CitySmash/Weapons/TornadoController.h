#pragma once
#include <vector>

#include "Engine/Resources/AnimationCurve.h"
#include "MainGame/Scripts/CitySmash/BaseWeaponController.h"

namespace Engine {
class Collider;
class ParticleSystem;
} // namespace Engine

namespace CitySmash {

// The tornado: it wanders about the map centre for a while, kills the animals it touches and
// now and then lifts and shakes what stays inside its funnel.
class TornadoController : public BaseWeaponController {
public:
    static constexpr float kWanderRange = 12;
    static constexpr float kFadeSeconds = 8;

    Engine::AnimationCurve curveMove;
    float speed = 6;
    float timeActive = 8;
    std::vector<Engine::ParticleSystem*> particles;
    int cntFrameDelayAddForce = 0;

    void VisitFields(Engine::FieldVisitor& v) override;
    void OnTriggerEnter(Engine::Collider* other) override;
    void OnTriggerStay(Engine::Collider* other) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Wander();
    void Push(Engine::Collider& other);
    Engine::Routine ieLife();
};

} // namespace CitySmash
