#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "Engine/Resources/AnimationCurve.h"
#include "Engine/Scene/Routine.h"
#include "MainGame/Scripts/Weapon/BaseWeaponController.h"

namespace Engine {
class Transform;
}

// The space octopus: glides in to hover over the tapped point with its belly to the planet,
// sways its eight legs, strikes the planet with them in 3 to 6 cycles of two strikes, and
// leaves for its pool. The legs are chains solved by the rig under "Rig"; the code moves only
// the sixteen controls there (a mid and an end control per leg) and the octopus itself.
class SpaceOctopusController : public BaseWeaponController {
public:
    static constexpr int kLegs = 8;
    static constexpr float kApproach = 7.5f;
    static constexpr float kTilt = -100;
    static constexpr float kLift = 2;
    static constexpr float kStrike = 0.5f;
    static constexpr float kProbeRadius = 1;
    static constexpr float kDigRadius = 3;
    static constexpr float kRetreat = 8;
    static constexpr float kRetreatDistance = 140;

    Engine::Transform* trRig = nullptr;
    std::vector<Engine::Transform*> trMidBones, trEndBones;
    std::vector<glm::vec3> defMidBonePos, defEndBonePos;
    // Per leg: the last bone of the chain its end control pulls.
    std::vector<Engine::Transform*> trBoneCheckRaycast;
    Engine::AnimationCurve curveStart = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    Engine::AnimationCurve curveRotate = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    // The last strike: its leg and where its controls were lifted to.
    int indexAttack = -1;
    glm::vec3 targetMidBone{0}, targetEndBone{0};
    int maxAttack = 0;

    // Finds "Rig" and the legs' chains; a template without them fails here.
    void GetObjectComponents();
    void StartMove(const glm::vec3& targetPos);
    void LegAnimIdle(int _index);
    void RunAllLegAnim();
    void RandomAttack();
    void VisitFields(Engine::FieldVisitor& v) override;

    // Where the legs 0 to 3 (on the left) and 4 to 7 lift to before a strike, from their rest.
    static glm::vec3 LiftOffset(int leg);

protected:
    void Awake() override;
    void OnDisable() override;

private:
    Engine::Routine ieDelayRandomAttack();
    void Strike(int leg);
    void DigUnderLeg(int leg);
    void KillLegTweens(int leg);
};
