#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "Engine/Scene/Routine.h"
#include "MainGame/Scripts/Weapon/BaseWeaponController.h"

namespace Engine {
class Transform;
}

// The black hole: opens where the player tapped, widens its crater every 0.1 s while it stays
// open, pulls loose debris cubes into itself, closes and returns to its pool.
class BlackholeController : public BaseWeaponController {
public:
    static constexpr float kFirstRadius = 6;
    static constexpr float kStep = 0.1f;
    static constexpr float kCraterRadius = 7;
    static constexpr float kCraterGrowth = 0.16f;
    static constexpr float kDebrisReach = 18;
    static constexpr float kCloseTime = 2;

    // Its own transform first, then every active descendant depth-first, gathered at creation.
    std::vector<Engine::Transform*> trParticles;
    glm::vec3 startScale{0};
    glm::vec3 endScale{1};
    float timeAttack = 3;
    float timeAppear = 1;

    // Whether a draw from [0, 100) for a ray that met the planet gives a debris cube (99 in 100).
    static bool GivesDebris(int draw) { return draw <= 98; }
    // Starts the closing: each element shrinks back over 2 s after `timeAttack` s.
    void HideBlackhole();
    Engine::Routine ieDestroy();
    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void SpawnDebris(const glm::vec3& origin);
};
