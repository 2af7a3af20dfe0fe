#pragma once
#include <memory>

#include "Engine/Resources/AnimationCurve.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Routine.h"

namespace Engine {
class GameObject;
class Rigidbody;
} // namespace Engine

// The cannon ship's energy ball: grows at the muzzle, flies straight on, and from its first
// contact brakes frame by frame, digging a tunnel every 5th frame, until it stops and blasts.
class EnergyBallController : public Engine::Behaviour {
public:
    static constexpr int kDigEvery = 5;

    Engine::AnimationCurve curveScale = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    float speed = 20;
    float deltaSpeedDown = 0.5f;
    float radiusBall = 3;
    float radiusExplosion = 9;
    std::shared_ptr<Engine::GameObject> effect_explosion;
    float currentSpeed = 0;
    Engine::Rigidbody* m_rigibody = nullptr;
    bool istriggered = false;

    // Grows from nothing to full size in `_duration` seconds, then moves.
    void StartScale(float _duration);
    void StartMove();
    Engine::Routine ieSpeedDown();
    void OnSwitchPlanet();

    void OnTriggerEnter(Engine::Collider* other) override;
    void Update() override;
    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetSpeed(float s);
    int deltadelayDestroy_ = 0;
};
