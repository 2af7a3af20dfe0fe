/*
 * Moves a drill along a straight tween and digs from the tween's update callback. Each update
 * tests the ground ahead of pointDig and removes blocks there, while two countdowns space out the
 * costly planet refresh and the switching of the dust. dugSinceRefresh_ records removals not yet
 * refreshed, and both ways of ending a drive settle it through RefreshIfDug.
 */
#include "MainGame/Scripts/Weapon/DigmachineController.h"

#include <stdexcept>

#include "Engine/Effects/ParticleSystem.h"
#include "Engine/Physics3D/Physics.h"
#include "Engine/Physics3D/RaycastHit.h"
#include "Engine/Render/Ray.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Tween/Tweens.h"
#include "MainGame/Scripts/Manager/LayermaskMgr.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"
#include "MainGame/Scripts/Weapon/PlanetTarget.h"
#include "MainGame/Scripts/Weapon/WeaponUltil.h"

namespace {
Engine::Transform* Part(Engine::Transform* root, const char* name) {
    Engine::Transform* t = TransformUltil::FindTransformRecursive(root, name);
    if (!t) throw std::runtime_error(std::string("DigmachineController needs a child \"") + name + "\"");
    return t;
}

// An endless spin about the local y axis, one full turn per period.
void Spin(Engine::Transform* t, float degrees, float period) {
    Engine::Tweens::Kill(t);
    // Starting from the identity rotation keeps a reused machine from carrying over the angle at
    // which its last spin was killed.
    t->SetLocalRotation(glm::quat(1, 0, 0, 0));
    // FastBeyond360 is needed because a full turn ends at the orientation it started from; the
    // shortest way there would be no movement at all.
    Engine::Tweens::LocalRotate(t, {0, degrees, 0}, period, Engine::RotateMode::FastBeyond360)
        ->SetEase(Engine::Ease::Linear)
        ->SetLoops(-1, Engine::LoopType::Restart);
}
} // namespace

void DigmachineController::Awake() { GetObjectComponents(); }

void DigmachineController::GetObjectComponents() {
    trWing = Part(transform(), "wing");
    trBody = Part(transform(), "body");
    pointDig = Part(transform(), "pointDig");
    particleDig = Part(transform(), "effectDig")->gameObject()->GetComponent<Engine::ParticleSystem>();
    if (!particleDig) throw std::runtime_error("DigmachineController needs a ParticleSystem on \"effectDig\"");
}

void DigmachineController::StartMove(const glm::vec3& targetPos) {
    // Both countdowns start at zero, so the very first update of the drive checks for ground and
    // may refresh.
    delayCheckDestroy_ = 0;
    delayStopParticleDig_ = 0;
    if (particleDig) particleDig->Stop();
    Spin(trWing, -360, kWingTurn);
    Spin(trBody, 360, kBodyTurn);
    Engine::Transform* t = transform();
    Engine::Tweens::Kill(t);
    const glm::vec3 start = t->position();
    // Up points back along the drive, so the machine's underside leads. The test avoids a zero
    // vector when it starts on the target.
    if (start != targetPos) t->SetUp(start - targetPos);
    // The end is the start mirrored through the target: from (0, 0, 80) through (0, 0, 50) it is
    // (0, 0, 20). Those 60 units take 2 s at the default speed of 30 with the linear curve.
    Engine::Tweens::Move(t, 2.0f * targetPos - start, speedMove)
        ->SetSpeedBased()
        ->SetEase(curveMove)
        ->OnUpdate([this] { DrillTest(); })
        ->OnComplete([this] {
            RefreshIfDug();
            WeaponUltil::Despawn(gameObject());
        });
}

// Looks along the drill head's downward axis, 2 units further than the digging radius, which is 5
// units by default.
bool DigmachineController::DrillRayHits() const {
    Engine::RaycastHit hit;
    const Engine::Ray ray(pointDig->position(), -pointDig->up());
    return Engine::Physics::Raycast(ray, hit, float(radiusDig) + 2, LayermaskMgr::maskCorePlanet());
}

void DigmachineController::DrillTest() {
    if (DrillRayHits()) {
        // Passing false leaves the refresh to this class, so the flag below must be set whenever
        // blocks are removed.
        PlanetTarget::DestroyAtPos(pointDig->position(), float(radiusDig), false);
        dugSinceRefresh_ = true;
    }
    // The check runs on updates 1, 4, 7 and so on. The dust countdown reaches zero on updates 1,
    // 5, 9 and 13, so dust can stop only where both meet, on updates 1, 13, 25, which keeps it
    // from flickering over small gaps.
    if (delayCheckDestroy_ <= 0) {
        if (DrillRayHits()) {
            PlanetTarget::Refresh();
            dugSinceRefresh_ = false;
            if (!particleDig->isPlaying()) particleDig->Play();
        } else if (particleDig->isPlaying() && delayStopParticleDig_ <= 0) {
            particleDig->Stop();
        }
        delayCheckDestroy_ = kRefreshEvery;
    }
    if (delayStopParticleDig_ <= 0) delayStopParticleDig_ = kDustHold;
    --delayCheckDestroy_;
    --delayStopParticleDig_;
}

// Clearing the flag first makes a second call harmless: the completed drive refreshes here, and
// the OnDisable that follows finds nothing left to do.
void DigmachineController::RefreshIfDug() {
    if (!dugSinceRefresh_) return;
    dugSinceRefresh_ = false;
    PlanetTarget::Refresh();
}

void DigmachineController::OnDisable() {
    BaseWeaponController::OnDisable();
    // A machine pooled early drills no further; what it removed since its last refresh shows.
    Engine::Tweens::Kill(transform());
    RefreshIfDug();
}

void DigmachineController::VisitFields(Engine::FieldVisitor& v) {
    v.Field("curveMove", curveMove);
    v.Field("speedMove", speedMove);
    v.Field("radiusDig", radiusDig);
}
