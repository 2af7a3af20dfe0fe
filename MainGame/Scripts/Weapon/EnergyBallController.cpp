/*
 * Takes a ball from growth through flight to a braking blast. StartScale grows it and its
 * completion calls StartMove; the first trigger contact starts ieSpeedDown, which lowers the
 * speed, digs on the way and ends with the explosion. currentSpeed and the body's velocity are
 * changed together through SetSpeed, and the braking loop reads currentSpeed to know when to stop.
 */
#include "MainGame/Scripts/Weapon/EnergyBallController.h"

#include "Engine/Physics3D/Rigidbody.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Tween/Tweens.h"
#include "MainGame/Scripts/Weapon/PlanetReset.h"
#include "MainGame/Scripts/Weapon/WeaponComponentTypes.h"
#include "MainGame/Scripts/Weapon/PlanetTarget.h"
#include "MainGame/Scripts/Weapon/WeaponUltil.h"

void EnergyBallController::Awake() { m_rigibody = gameObject()->GetComponent<Engine::Rigidbody>(); }

void EnergyBallController::OnEnable() {
    // A ball pooled in mid-flight and handed out again starts at rest.
    currentSpeed = 0;
    if (m_rigibody) m_rigibody->SetVelocity(glm::vec3(0));
    WeaponComponentTypes::SetLayerCollisions();
    PlanetReset::Subscribe(this, &EnergyBallController::OnSwitchPlanet);
}

void EnergyBallController::OnDisable() {
    PlanetReset::Unsubscribe(this, &EnergyBallController::OnSwitchPlanet);
    // Re-arms the trigger for the next use; otherwise a reused ball would ignore its first
    // contact.
    istriggered = false;
    Engine::Tweens::Kill(transform());
}

void EnergyBallController::OnSwitchPlanet() { WeaponUltil::Despawn(gameObject()); }

void EnergyBallController::StartScale(float _duration) {
    Engine::Transform* t = transform();
    Engine::Tweens::Kill(t);
    t->SetLocalScale(glm::vec3(0));
    Engine::Tweens::Scale(t, glm::vec3(1), _duration)->SetEase(curveScale)->OnComplete([this] { StartMove(); });
}

// Velocity is rebuilt from the transform's forward axis at each call, so the ball goes where it
// faces at that moment.
void EnergyBallController::SetSpeed(float s) {
    currentSpeed = s;
    if (m_rigibody) m_rigibody->SetVelocity(transform()->forward() * s);
}

void EnergyBallController::StartMove() { SetSpeed(speed); }

// Only the first contact counts: a second braking routine would double the slowdown and the
// digging.
void EnergyBallController::OnTriggerEnter(Engine::Collider* /*other*/) {
    if (istriggered) return;
    istriggered = true;
    StartCoroutine(ieSpeedDown());
}

// Braking goes by frames, not seconds. From speed 20 in steps of 0.5 the loop runs 40 times and
// digs on passes 1, 6, 11 up to 36, eight times in all. A contact while the ball is still growing
// finds speed 0, skips the loop and blasts at once.
Engine::Routine EnergyBallController::ieSpeedDown() {
    deltadelayDestroy_ = 0;
    while (currentSpeed > 0) {
        SetSpeed(currentSpeed - deltaSpeedDown);
        if (deltadelayDestroy_ <= 0) {
            PlanetTarget::DestroyAtPos(transform()->position(), radiusBall, true);
            deltadelayDestroy_ = kDigEvery;
        }
        --deltadelayDestroy_;
        co_await Engine::WaitForNextFrame{};
    }
    // The last step can overshoot below zero, for example from 0.2 to -0.3, so the speed is set to
    // exactly 0 before the blast.
    SetSpeed(0);
    const glm::vec3 position = transform()->position();
    PlanetTarget::DestroyAtPos(position, radiusExplosion, true);
    WeaponUltil::Spawn(effect_explosion, position, glm::quat(1, 0, 0, 0), "the energy ball's blast");
    WeaponUltil::Despawn(gameObject());
}

void EnergyBallController::Update() {
    // A ball that meets nothing is pooled once it is far from the planet.
    if (WeaponUltil::IsLost(transform()->position())) WeaponUltil::Despawn(gameObject());
}

void EnergyBallController::VisitFields(Engine::FieldVisitor& v) {
    v.Field("curveScale", curveScale);
    v.Field("speed", speed);
    v.Field("deltaSpeedDown", deltaSpeedDown);
    v.Field("radiusBall", radiusBall);
    v.Field("radiusExplosion", radiusExplosion);
    v.Resource("effect_explosion", effect_explosion);
}
