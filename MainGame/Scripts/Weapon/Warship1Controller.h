#pragma once
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "Engine/Scene/Object.h"
#include "Engine/Scene/Routine.h"
#include "MainGame/Scripts/Weapon/BaseWeaponController.h"

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

class MissileFollow;

// The warship: flies free through physics, steered by its MissileFollow toward an invisible
// guide point ("targetMove") that travels 3 or 4 random legs about 45 units from the planet's
// centre and then leaves; it fires a volley, one bullet per fire point, whenever the planet lies
// within 35 units straight ahead.
class Warship1Controller : public BaseWeaponController {
public:
    static constexpr const char* kGuideName = "targetMove";
    static constexpr float kGuideAhead = 2;
    static constexpr float kLegRadius = 45;
    static constexpr float kExitRadius = 150;
    static constexpr float kTooClose = 20;
    // A leg's end drawn this many times at most when every draw falls too close to the ship.
    static constexpr int kMaxLegDraws = 100;
    static constexpr float kAttackRange = 35;

    MissileFollow* movingController = nullptr;
    std::vector<Engine::Transform*> trFirePoints;
    Engine::ObjectRef<Engine::GameObject> trTargetTemp;
    int countAttack = 0;
    std::shared_ptr<Engine::GameObject> bulletPrefab;
    float fireRate = 0.5f;

    void StartMove(const glm::vec3& targetpos);
    // One leg of the guide point's route toward `_targetPos`.
    void StartMovingTarget(const glm::vec3& _targetPos);
    Engine::Routine ieAttack();

    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    // Finds the MissileFollow and the fire points; a template without them fails here.
    void Awake() override;
    void OnDisable() override;

private:
    void OnLegDone();
    void Fire();
    Engine::Coroutine attack_;
};
