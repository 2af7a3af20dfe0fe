#pragma once
#include <glm/vec3.hpp>

#include "Engine/Scene/Routine.h"
#include "MainGame/Scripts/Weapon/BaseWeaponController.h"

namespace Engine {
class Transform;
} // namespace Engine

// The laser ship: comes down the tap's line to a low orbit, circles the planet facing its
// centre and sweeps it with bursts of its beam, which digs every 13th frame it rests on the
// planet; then it leaves outward and returns to its pool.
class LaserShip1Controller : public BaseWeaponController {
public:
    static constexpr float kApproachSpeed = 25;
    static constexpr float kOrbitDegreesPerFrame = 0.12f;
    static constexpr float kRayLength = 350;
    static constexpr int kDigDelayFrames = 12;
    static constexpr float kShieldDamage = 3;

    int radiusDestroy = 2;
    Engine::Transform* trLaser = nullptr;
    Engine::Coroutine corouActiveLaser;
    // The orbit axis and the orbit time left, drawn when the orbit starts.
    glm::vec3 rdAxis{0};
    float lifetime = 0;

    void StartMove(const glm::vec3& targetPos);
    Engine::Routine ieActiveLaser(float timeActive);
    Engine::Routine ieFlyToOrbit();

    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowLaser(bool on);
    // One frame of a burst: aims the beam and digs when the countdown allows.
    void FireFrame();
    int cnt_delaydestroy = 0;
};
