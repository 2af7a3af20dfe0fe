/*
 * Runs the octopus from approach to retreat with tweens on its own transform, on the leg controls
 * and one coroutine that times the strikes. Each leg cycles on its own: LegAnimIdle restarts
 * itself until RandomAttack takes the leg over, Strike follows the lift, and the strike's end
 * hands the leg back to LegAnimIdle. The rest positions recorded in GetObjectComponents are the
 * base for all of these moves, so the legs don't drift over repeated cycles.
 */
#include "MainGame/Scripts/Weapon/SpaceOctopusController.h"

#include <stdexcept>
#include <string>

#include "Engine/Animation/ChainIKConstraint.h"
#include "Engine/Core/Random.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Tween/Tweens.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"
#include "MainGame/Scripts/Weapon/PlanetProbe.h"
#include "MainGame/Scripts/Weapon/PlanetTarget.h"
#include "MainGame/Scripts/Weapon/WeaponUltil.h"

namespace {
[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error("SpaceOctopusController needs " + what); }

// Three random points around a spot raised above the rest position. The rest itself is not among
// them, so a swaying leg hovers about the raised spot.
std::vector<glm::vec3> SwayPath(const glm::vec3& rest, const glm::vec3& raise, float spread) {
    std::vector<glm::vec3> points(3);
    for (glm::vec3& p : points) p = rest + raise + spread * WeaponUltil::InsideUnitSphere();
    return points;
}
} // namespace

void SpaceOctopusController::Awake() { GetObjectComponents(); }

void SpaceOctopusController::GetObjectComponents() {
    trRig = TransformUltil::FindTransformRecursive(transform(), "Rig");
    if (!trRig) Fail("a child \"Rig\"");
    if (trRig->childCount() != 2 * kLegs) {
        Fail("sixteen controls under \"Rig\", found " + std::to_string(trRig->childCount()));
    }
    trMidBones.assign(kLegs, nullptr);
    trEndBones.assign(kLegs, nullptr);
    defMidBonePos.assign(kLegs, glm::vec3(0));
    defEndBonePos.assign(kLegs, glm::vec3(0));
    trBoneCheckRaycast.assign(kLegs, nullptr);
    // The controls must alternate mid, end under the rig: children 0 and 1 belong to leg 0, and
    // child 5 is the end control of leg 2. Their order there decides the leg numbers, and with
    // them the side LiftOffset picks.
    for (int i = 0; i < 2 * kLegs; ++i) {
        Engine::Transform* control = trRig->GetChild(i);
        const size_t leg = size_t(i / 2);
        if (i % 2 == 0) {
            trMidBones[leg] = control;
            defMidBonePos[leg] = control->localPosition();
        } else {
            trEndBones[leg] = control;
            defEndBonePos[leg] = control->localPosition();
        }
    }
    for (size_t k = 0; k < size_t(kLegs); ++k) {
        const auto* chain = trEndBones[k]->gameObject()->GetComponent<Engine::ChainIKConstraint>();
        const std::string where = "on the end control \"" + trEndBones[k]->gameObject()->name() + "\"";
        if (!chain) Fail("a chain constraint " + where);
        Engine::Transform* tip = chain->tip;
        // DigUnderLeg tests the tip and the two bones above it, so a shorter chain is refused
        // here.
        if (!tip || !tip->parent() || !tip->parent()->parent()) Fail("a tip bone with a parent and a grandparent " + where);
        trBoneCheckRaycast[k] = tip;
    }
}

glm::vec3 SpaceOctopusController::LiftOffset(int leg) { return leg < 4 ? glm::vec3(-8, 10, 0) : glm::vec3(8, 10, 0); }

void SpaceOctopusController::StartMove(const glm::vec3& targetPos) {
    for (int k = 0; k < kLegs; ++k) LegAnimIdle(k);
    Engine::Transform* t = transform();
    Engine::Tweens::Kill(t);
    // A restart drops the strikes of an earlier start.
    StopAllCoroutines();
    // A target at the octopus's own position gives no direction to look in, so the turn is
    // skipped.
    if (targetPos != t->position()) t->LookAt(targetPos);
    Engine::Tweens::Move(t, targetPos, kApproach)->SetEase(curveStart);
    // The tilt is added to the angles LookAt has just set, so the look must come first. The
    // strikes wait for this turn, which lasts the same 7.5 s as the move.
    Engine::Tweens::Rotate(t, t->eulerAngles() + glm::vec3(kTilt, 0, 0), kApproach, Engine::RotateMode::Fast)
        ->SetEase(curveRotate)
        ->OnComplete([this] { StartCoroutine(ieDelayRandomAttack()); });
}

void SpaceOctopusController::KillLegTweens(int leg) {
    Engine::Tweens::Kill(trMidBones[size_t(leg)]);
    Engine::Tweens::Kill(trEndBones[size_t(leg)]);
}

void SpaceOctopusController::LegAnimIdle(int _index) {
    const size_t k = size_t(_index);
    // A leg may still be swaying or striking when it is claimed; clearing both controls first
    // keeps two tweens from pulling one control.
    KillLegTweens(_index);
    const float d = Engine::Random::Range(3.0f, 4.0f);
    Engine::Tweens::LocalPath(trMidBones[k], SwayPath(defMidBonePos[k], {0, 3, 0}, 3), d)
        ->SetEase(Engine::Ease::Linear)
        ->OnComplete([this, _index] { LegAnimIdle(_index); });
    // Shares the mid control's duration d, so the one completion callback above is enough to
    // restart both paths.
    Engine::Tweens::LocalPath(trEndBones[k], SwayPath(defEndBonePos[k], {0, 6, 0}, 5), d)->SetEase(Engine::Ease::Linear);
}

void SpaceOctopusController::RunAllLegAnim() {
    for (int k = 0; k < kLegs; ++k) LegAnimIdle(k);
}

void SpaceOctopusController::RandomAttack() {
    // The upper bound is excluded, giving legs 0 to 7. The second strike of a cycle may draw the
    // same leg while it is still lifting; its lift then starts over from where the controls are
    // and the two become one strike.
    const int k = Engine::Random::Range(0, kLegs);
    indexAttack = k;
    targetMidBone = defMidBonePos[size_t(k)] + LiftOffset(k);
    targetEndBone = defEndBonePos[size_t(k)] + LiftOffset(k);
    KillLegTweens(k);
    Engine::Tweens::LocalMove(trMidBones[size_t(k)], targetMidBone, kLift)->SetEase(Engine::Ease::InOutSine);
    // The leg is captured by value because indexAttack may already name the cycle's second leg
    // when this 2 s lift ends.
    Engine::Tweens::LocalMove(trEndBones[size_t(k)], targetEndBone, kLift)
        ->SetEase(Engine::Ease::InOutSine)
        ->OnComplete([this, k] { Strike(k); });
}

void SpaceOctopusController::Strike(int leg) {
    const size_t k = size_t(leg);
    KillLegTweens(leg);
    Engine::Tweens::LocalMove(trMidBones[k], defMidBonePos[k], kStrike)->SetEase(Engine::Ease::OutSine);
    // The end control goes past its rest: from 10 above to 10 below and 10 forward in the rig's
    // space, within half a second. Digging is tested on each update of this tween, so only the
    // downstroke cuts.
    Engine::Tweens::LocalMove(trEndBones[k], defEndBonePos[k] + glm::vec3(0, -10, 10), kStrike)
        ->SetEase(Engine::Ease::OutSine)
        ->OnUpdate([this, leg] { DigUnderLeg(leg); })
        ->OnComplete([this, leg] { LegAnimIdle(leg); });
}

void SpaceOctopusController::DigUnderLeg(int leg) {
    // The tip, its parent and its grandparent, in that order.
    Engine::Transform* bone = trBoneCheckRaycast[size_t(leg)];
    for (int i = 0; i < 3 && bone; ++i, bone = bone->parent()) {
        const glm::vec3 p = bone->position();
        if (PlanetProbe::Meets(p, kProbeRadius)) PlanetTarget::DestroyAtPos(p, kDigRadius, true);
    }
}

Engine::Routine SpaceOctopusController::ieDelayRandomAttack() {
    // Draws 3 to 6, as the upper bound is excluded; 6 cycles make 12 calls to RandomAttack.
    maxAttack = Engine::Random::Range(3, 7);
    co_await Engine::WaitForSeconds{1};
    for (int cycle = 0; cycle < maxAttack; ++cycle) {
        RandomAttack();
        co_await Engine::WaitForSeconds{Engine::Random::Range(0.1f, 0.5f)};
        RandomAttack();
        // At least 3 s, longer than the 2 s lift and 0.5 s strike, so both legs are done before
        // the next cycle or the retreat begins.
        co_await Engine::WaitForSeconds{Engine::Random::Range(3.0f, 4.0f)};
    }
    Engine::Transform* t = transform();
    Engine::Tweens::Kill(t);
    // Leaves outward from the planet's centre through the current position, shifted by up to 5
    // units so the exit varies. The legs sway on, since their tweens belong to the controls.
    const glm::vec3 away = WeaponUltil::DirectionTo(glm::vec3(0), t->position() + 5.0f * WeaponUltil::InsideUnitSphere());
    Engine::Tweens::Move(t, kRetreatDistance * away, kRetreat)->SetEase(Engine::Ease::InOutSine)->OnComplete([this] {
        WeaponUltil::Despawn(gameObject());
    });
}

void SpaceOctopusController::OnDisable() {
    BaseWeaponController::OnDisable();
    StopAllCoroutines();
    // The size test covers a disable before GetObjectComponents has filled the lists.
    for (int k = 0; k < kLegs && size_t(k) < trMidBones.size(); ++k) KillLegTweens(k);
    // An approach or retreat left running would finish in the pool: its turn would start the
    // strikes of a pooled octopus, its retreat would return it a second time.
    Engine::Tweens::Kill(transform());
}

void SpaceOctopusController::VisitFields(Engine::FieldVisitor& v) {
    v.Field("curveStart", curveStart);
    v.Field("curveRotate", curveRotate);
}
