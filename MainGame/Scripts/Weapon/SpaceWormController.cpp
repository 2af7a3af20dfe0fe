/*
 * Builds one random path through the planet and lets a single tween carry the worm along it, with
 * DigTest run on each tween update and the despawn at the end. Before that, StartMove must lay the
 * body out with the rig off, using the rest pose GetObjectComponents recorded. The dig and dust
 * counters tick only in DigTest, so they stand still between runs.
 */
#include "MainGame/Scripts/Weapon/SpaceWormController.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "Engine/Animation/IKRig.h"
#include "Engine/Core/Debug.h"
#include "Engine/Effects/ParticleSystem.h"
#include "Engine/Physics3D/Physics.h"
#include "Engine/Render/Ray.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Tween/Tweens.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"
#include "MainGame/Scripts/Weapon/PlanetProbe.h"
#include "MainGame/Scripts/Weapon/PlanetTarget.h"
#include "MainGame/Scripts/Weapon/WeaponUltil.h"

namespace {
[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error("SpaceWormController needs " + what); }

// At exactly 1.8 the layout would divide by zero, and below it the body would be mirrored;
// infinity would fold every bone onto the origin, and NaN fails the test as well.
bool UsableSpeed(float speed) { return std::isfinite(speed) && speed > SpaceWormController::kBodySpeed; }

// The core's radii, in the order the worm passes them (twice).
constexpr float kCoreRadii[] = {35, 30, 25, 20, 30, 39, 47};
} // namespace

void SpaceWormController::Awake() { GetObjectComponents(); }

void SpaceWormController::GetObjectComponents() {
    trContainBone = TransformUltil::FindTransformRecursive(transform(), "Armature");
    if (!trContainBone) Fail("a child \"Armature\"");
    // Emptied first, so a repeated call does not append a second set of bones.
    defPosBones.clear();
    defLocalRotations.clear();
    for (int i = 0; i < trContainBone->childCount(); ++i) {
        defPosBones.push_back(trContainBone->GetChild(i)->localPosition());
        defLocalRotations.push_back(trContainBone->GetChild(i)->localRotation());
    }
    Engine::Transform* dust = TransformUltil::FindTransformRecursive(transform(), "effectDig");
    effectDig = dust ? dust->gameObject()->GetComponent<Engine::ParticleSystem>() : nullptr;
    if (!effectDig) Fail("a ParticleSystem on \"effectDig\"");
    rig_ = transform()->childCount() > 0 ? transform()->GetChild(0)->gameObject()->GetComponent<Engine::IKRig>() : nullptr;
    if (!rig_) Fail("an IKRig on its first child");
}

void SpaceWormController::StartMove() {
    if (!UsableSpeed(speedMove)) {
        // Only code can get here: a template with such a speed is refused when it is read.
        Engine::Debug::LogError("SpaceWormController: speedMove " + std::to_string(speedMove) + " must be above 1.8");
        // Ends the run before the rig, the running tweens or the waypoints have been touched.
        WeaponUltil::Despawn(gameObject());
        return;
    }
    rig_->SetEnabled(false);
    Engine::Transform* t = transform();
    Engine::Tweens::Kill(t);
    waypoints.clear();

    const glm::vec3 u = WeaponUltil::DirectionTo(glm::vec3(0), t->position());
    // The dive steps inward along the worm's own direction from the centre, from 150 at i = 0 to
    // 150 - 126 = 24 at i = 14, each point shifted by up to 6 units.
    for (int i = 0; i < kDiveWaypoints; ++i) {
        waypoints.push_back(u * (150.0f - 9.0f * float(i)) + 6.0f * WeaponUltil::InsideUnitSphere());
    }
    for (int round = 0; round < 2; ++round) {
        for (float r : kCoreRadii) {
            const glm::vec3 dir = glm::normalize(WeaponUltil::RandomDirection());
            waypoints.push_back(dir * r + 3.0f * WeaponUltil::InsideUnitSphere());
        }
    }
    // The exit direction is drawn afresh, independent of the dive. Its points run from 45 out to
    // 45 + 130 = 175, which brings the path to 15 + 14 + 14 = 43 waypoints.
    const glm::vec3 v = glm::normalize(WeaponUltil::RandomDirection());
    for (int i = 0; i < kExitWaypoints; ++i) {
        waypoints.push_back(v * (45.0f + 10.0f * float(i)) + 6.0f * WeaponUltil::InsideUnitSphere());
    }

    // The default speed of 31.8 gives 30, so bones start at a thirtieth of their rest offsets;
    // 11.8 would give 10 and a body three times as long.
    const float body = speedMove - kBodySpeed;
    for (int i = 0; i < trContainBone->childCount() && size_t(i) < defPosBones.size(); ++i) {
        Engine::Transform* bone = trContainBone->GetChild(i);
        bone->SetLocalPosition(defPosBones[size_t(i)] / body);
        bone->SetLocalRotation(defLocalRotations[size_t(i)]);
    }
    // Switched on only after all the bones are placed, so the rig doesn't work on a half-laid
    // body.
    rig_->SetEnabled(true);

    Engine::Tweens::Path(t, waypoints, speedMove)
        ->SetOrientToPath(true, {-1, 0, 0})
        ->SetSpeedBased()
        ->SetEase(Engine::Ease::Linear)
        ->OnUpdate([this] { DigTest(); })
        ->OnComplete([this] { WeaponUltil::Despawn(gameObject()); });
}

// From 0 the dig counter is set to 2 and drops to 1, then 0, so every second call tests. The dust
// counter reads 0 on every fifth call. Dust can start on any test but stop only when both are 0,
// on every tenth call, which keeps it from flickering over short gaps.
void SpaceWormController::DigTest() {
    if (delayCheckDestroy_ <= 0) {
        for (Engine::Transform* point : pointDigs) {
            if (!point) continue;
            const glm::vec3 p = point->position();
            if (PlanetProbe::Meets(p, kProbeRadius)) PlanetTarget::DestroyAtPos(p, radiusDig, true);
        }
        const Engine::Transform* t = transform();
        if (Engine::Physics::Raycast(Engine::Ray(t->position(), t->right()), kDustRay, Engine::Physics::AllLayers)) {
            if (!effectDig->isPlaying()) effectDig->Play();
        } else if (effectDig->isPlaying() && delayStopParticleDig_ <= 0) {
            effectDig->Stop();
        }
        delayCheckDestroy_ = kDigEvery;
    }
    if (delayStopParticleDig_ <= 0) delayStopParticleDig_ = kDustHold;
    --delayCheckDestroy_;
    --delayStopParticleDig_;
}

void SpaceWormController::OnDisable() {
    BaseWeaponController::OnDisable();
    Engine::Tweens::Kill(transform());
    if (effectDig) effectDig->Stop();
}

void SpaceWormController::VisitFields(Engine::FieldVisitor& v) {
    v.Field("speedMove", speedMove);
    // Checked straight after the field is visited, so the verdict is on its new value. StartMove
    // tests again because speedMove is public and can be changed later.
    if (!UsableSpeed(speedMove)) {
        v.Refuse("speedMove", "must be above 1.8: the body is laid out at its rest / (speedMove - 1.8)");
    }
    v.Field("radiusDig", radiusDig);
    v.Field("pointDigs", pointDigs);
}
