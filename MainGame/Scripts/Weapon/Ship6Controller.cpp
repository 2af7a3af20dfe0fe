/*
 * Runs one attack as a chain of tween callbacks: the approach started by StartMove ends in
 * StartAttack, and the retreat queued there ends in the despawn. The wing runs beside that chain:
 * tweens write currentRotateSpeed and Update turns it into rotation. OnDisable breaks both at
 * whatever stage they have reached.
 */
#include "MainGame/Scripts/Weapon/Ship6Controller.h"

#include <stdexcept>

#include "Engine/Core/Random.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Tween/Tweens.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"
#include "MainGame/Scripts/Weapon/EnergyBallController.h"
#include "MainGame/Scripts/Weapon/WeaponUltil.h"

void Ship6Controller::Awake() { GetObjectComponents(); }

void Ship6Controller::GetObjectComponents() {
    trWing = TransformUltil::FindTransformRecursive(transform(), "wing");
    firePoint = TransformUltil::FindTransformRecursive(transform(), "firePoint");
    if (!trWing || !firePoint) throw std::runtime_error("Ship6Controller needs the children \"wing\" and \"firePoint\"");
}

void Ship6Controller::StartMove(const glm::vec3& _targetpos) {
    Engine::Transform* t = transform();
    Engine::Tweens::Kill(t);
    const glm::vec3 facing = WeaponUltil::DirectionTo(t->position(), _targetpos);
    // A zero direction gives no facing, so the ship keeps the one it has.
    if (facing != glm::vec3(0)) t->SetForward(facing);
    const float standOff = float(Engine::Random::Range(20, 30));
    // Measured from the target back toward the ship: from 100 units away with a stand-off of 25 it
    // travels 75. A ship that starts nearer than the stand-off moves outward instead.
    const glm::vec3 stop = _targetpos + standOff * WeaponUltil::DirectionTo(_targetpos, t->position());
    Engine::Tweens::Move(t, stop, kApproach)->SetEase(Engine::Ease::OutSine)->OnComplete([this] { StartAttack(); });
    currentRotateSpeed = rotateSpeedBase;
}

void Ship6Controller::StartAttack() {
    Engine::GameObject* ball = WeaponUltil::Spawn(bulletPrefab, firePoint->position(), firePoint->rotation(), "the energy ball");
    if (ball) {
        if (auto* energy = ball->GetComponent<EnergyBallController>()) energy->StartScale(kGrowth);
    }
    if (tweenRotate) tweenRotate->Kill();
    auto up = Engine::Tweens::To([this] { return currentRotateSpeed; }, [this](float s) { currentRotateSpeed = s; },
                                 rotateSpeedMax, kSpinUp);
    up->Watch(this);
    // The slow-down starts only once the top speed is reached and then takes over tweenRotate, so
    // the handle names the running spin and OnDisable can kill either phase. Together they take 4
    // + 3 = 7 s, inside the 8 s hold.
    up->SetEase(Engine::Ease::Linear)->OnComplete([this] {
        auto down = Engine::Tweens::To([this] { return currentRotateSpeed; }, [this](float s) { currentRotateSpeed = s; },
                                       rotateSpeedBase, kSpinDown);
        down->Watch(this);
        down->SetEase(Engine::Ease::Linear);
        tweenRotate = down;
    });
    tweenRotate = up;
    Engine::Transform* t = transform();
    Engine::Tweens::Kill(t);
    // The end point is fixed now, 60 units behind the ship, so it backs off without turning. With
    // the hold of 8 s and the move of 3 s, the despawn comes 11 s after the launch.
    Engine::Tweens::Move(t, t->position() - kRetreatDistance * t->forward(), kRetreat)
        ->SetDelay(kHold)
        ->SetEase(Engine::Ease::InSine)
        ->OnComplete([this] { WeaponUltil::Despawn(gameObject()); });
}

void Ship6Controller::Update() {
    // The speed is a step per update; no frame time enters it.
    if (trWing) trWing->Rotate({0, currentRotateSpeed, 0});
}

void Ship6Controller::OnDisable() {
    BaseWeaponController::OnDisable();
    // A ship pooled before it arrives launches nothing, and one pooled while it holds stays put.
    Engine::Tweens::Kill(transform());
    if (tweenRotate) tweenRotate->Kill();
    tweenRotate.reset();
}

void Ship6Controller::VisitFields(Engine::FieldVisitor& v) {
    v.Field("rotateSpeedBase", rotateSpeedBase);
    v.Field("rotateSpeedMax", rotateSpeedMax);
    v.Resource("bulletPrefab", bulletPrefab);
}
