#pragma once
#include <glm/vec3.hpp>

#include "Engine/Resources/AnimationCurve.h"
#include "Engine/Terrain/BlockGrid.h"
#include "MainGame/Scripts/Weapon/BaseWeaponController.h"

namespace Engine {
class ParticleSystem;
}

// The saw ship: swings along a curve through the tapped point and beyond, cutting a disc of
// blocks in its own x-z plane each time its trigger starts touching something, and
// refreshing the planet at the first cut and then every (delayRefresh + 1)-th.
class ShipSawController : public BaseWeaponController {
public:
    static constexpr float kSwing = 90;

    int radiusSaw = 4;
    int thicknessShip = 3;
    float speed = 30;
    int delayRefresh = 2;
    Engine::AnimationCurve curveMove = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    Engine::ParticleSystem* particleSpark = nullptr;
    int cnt_frame_refresh = 0;

    void StartMove(const glm::vec3& targetPos);
    // The second waypoint of the swing: the mirrored point pushed sideways along `random`
    // crossed with the travel line (the mirrored point itself when the two are parallel).
    static glm::vec3 SwingEnd(const glm::vec3& from, const glm::vec3& targetPos, const glm::vec3& random);
    // Sets every cell of the disc (radius, thickness ÷ 2 × 2 + 1 layers) around the saw to _id.
    void RemoveBlockInRange(int radius, int thickness, Engine::BlockId _id);

    void OnTriggerEnter(Engine::Collider* other) override;
    void OnTriggerExit(Engine::Collider* other) override;
    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void RefreshIfCut();
    bool cutSinceRefresh_ = false;
};
