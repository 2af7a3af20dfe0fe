/*
 * Runs one attack flight as a chain in which each stage starts the next: StartMoving's tween ends
 * in a hover timed by GameMgr, the timer plays the attack animation, and the animation's event
 * calls SpawnBullets. Its coroutine empties the ring slot by slot, turns the model about and flies
 * out to the pool. Enabling the object undoes what the last flight left behind, and disabling it
 * cancels a hover still pending.
 */
#include "MainGame/Scripts/Weapon/UxieController.h"

#include <stdexcept>

#include <glm/geometric.hpp>

#include "Engine/Animation/AnimationEvents.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Core/Random.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Tween/Tweens.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"
#include "MainGame/Scripts/Weapon/BulletUxie.h"
#include "MainGame/Scripts/Weapon/WeaponUltil.h"

// The string is the event name through which the animation reaches SpawnBullets; without this
// registration the chain stops at the attack animation.
void UxieController::RegisterEvents() {
    Engine::AnimationEvents::Register<UxieController>("SpawnBullets", &UxieController::SpawnBullets);
}

void UxieController::Awake() { GetObjectComponents(); }

void UxieController::GetObjectComponents() {
    trContainBullet = TransformUltil::FindTransformRecursive(transform(), "trContainBullet");
    if (!trContainBullet) throw std::runtime_error("UxieController needs a child \"trContainBullet\"");
    m_animator = gameObject()->GetComponent<Engine::Animator>();
    if (!m_animator) throw std::runtime_error("UxieController needs an Animator");
}

void UxieController::OnEnable() {
    BaseWeaponController::OnEnable();
    StartRotateBullet();
}

void UxieController::OnDisable() {
    BaseWeaponController::OnDisable();
    StopAllCoroutines();
    // The hover belongs to this flight: a pooled or restarted Pixie must not attack early.
    StopPendingAttack();
}

void UxieController::StopPendingAttack() {
    // The hover runs on GameMgr, so this object's own StopAllCoroutines does not reach it.
    if (corouAttack_.IsRunning() && GameMgr::instance) GameMgr::instance->StopCoroutine(corouAttack_);
    corouAttack_.Reset();
}

Engine::Transform* UxieController::Model() const { return transform()->GetChild(0); }

// Restores what ieSpawnBullets changed: the model's half turn and the hidden slots. Scale and
// rotation are reset before the new loops start, or a ring stopped in mid-pulse would begin from
// that size.
void UxieController::StartRotateBullet() {
    if (Engine::Transform* model = Model()) {
        Engine::Tweens::Kill(model);
        model->SetLocalRotation(glm::quat(1, 0, 0, 0));
    }
    if (m_animator) m_animator->Play(key_anim_idle, 0, 0);
    if (!trContainBullet) return;
    Engine::Tweens::Kill(trContainBullet);
    for (int i = 0; i < trContainBullet->childCount(); ++i) trContainBullet->GetChild(i)->gameObject()->SetActive(true);
    trContainBullet->SetLocalScale(glm::vec3(1));
    trContainBullet->SetLocalRotation(glm::quat(1, 0, 0, 0));
    // At the default 90 degrees per second one turn takes 4 seconds.
    Engine::Tweens::LocalRotate(trContainBullet, {0, 0, -360}, rotateSpeed, Engine::RotateMode::LocalAxisAdd)
        ->SetSpeedBased()
        ->SetEase(Engine::Ease::Linear)
        ->SetLoops(-1, Engine::LoopType::Restart);
    Engine::Tweens::Scale(trContainBullet, 0.7f, 2)->SetEase(curveScale)->SetLoops(-1, Engine::LoopType::Yoyo);
}

void UxieController::StartMoving(const glm::vec3& _targetPos) {
    Engine::Transform* t = transform();
    Engine::Tweens::Kill(t);
    // A restart during the hover would otherwise let the old timer trigger the attack while the
    // ship is still approaching.
    StopPendingAttack();
    const glm::vec3 up = WeaponUltil::DirectionTo(glm::vec3(0), _targetPos);
    // Faces the planet's centre; ieSpawnBullets later fires along this same forward.
    if (up != glm::vec3(0)) t->SetForward(-up);
    const float d = Engine::Random::Range(55.0f, 65.0f);
    Engine::Tweens::Move(t, up * d, kApproach)->SetEase(curveMoveIn)->OnComplete([this] {
        if (GameMgr* mgr = GameMgr::instance) {
            corouAttack_ = mgr->DelayActionUseCoroutine(kHover, [this] {
                // Cleared before the attack, so pendingAttack() no longer shows a hover once the
                // animation plays.
                corouAttack_.Reset();
                StartAttack();
            });
        }
    });
}

void UxieController::StartAttack() {
    if (m_animator) m_animator->Play(key_anim_attack, 0, 0);
}

void UxieController::SpawnBullets() { StartCoroutine(ieSpawnBullets()); }

Engine::Routine UxieController::ieSpawnBullets() {
    for (int i = 0; trContainBullet && i < trContainBullet->childCount(); ++i) {
        Engine::Transform* slot = trContainBullet->GetChild(i);
        slot->gameObject()->SetActive(false);
        // Read at the moment of firing, while the ring still turns: at 90 degrees per second it
        // moves 27 degrees between two shots.
        const glm::vec3 at = slot->childCount() > 0 ? slot->GetChild(0)->position() : slot->position();
        if (Engine::GameObject* go = WeaponUltil::Spawn(bulletPrefab, at, glm::quat(1, 0, 0, 0), "the Pixie's bullet")) {
            if (auto* bullet = go->GetComponent<BulletUxie>()) bullet->StartMoveToDirection(transform()->forward());
        }
        co_await Engine::WaitForSeconds{kShotGap};
    }
    co_await Engine::WaitForSeconds{kPauseAfterFiring};
    if (Engine::Transform* model = Model()) {
        // Only the model turns; the root keeps facing the centre.
        Engine::Tweens::Kill(model);
        Engine::Tweens::LocalRotate(model, {0, 180, 0}, kTurnAbout)->SetEase(Engine::Ease::Linear);
    }
    Engine::Transform* t = transform();
    Engine::Tweens::Kill(t);
    // Straight out along the present radius: from 60 units the trip is 80 units, about 6.7 seconds
    // at speed 12.
    const glm::vec3 out = WeaponUltil::DirectionTo(glm::vec3(0), t->position()) * kLeaveDistance;
    Engine::Tweens::Move(t, out, kLeaveSpeed)->SetSpeedBased()->SetEase(curveMoveOut)->OnComplete([this] {
        WeaponUltil::Despawn(gameObject());
    });
}

void UxieController::VisitFields(Engine::FieldVisitor& v) {
    v.Field("curveScale", curveScale);
    v.Field("curveMoveIn", curveMoveIn);
    v.Field("curveMoveOut", curveMoveOut);
    v.Field("rotateSpeed", rotateSpeed);
    v.Resource("bulletPrefab", bulletPrefab);
}
