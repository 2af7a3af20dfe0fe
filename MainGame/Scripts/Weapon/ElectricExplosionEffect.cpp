/*
 * Animates a single number, radius_, and digs with it. OnEnable starts the particles and the
 * tween; each tween update removes a ball of the current radius around the object, and completion
 * pools it. The tween handle is kept so that OnDisable can end a growth cut short.
 */
#include "MainGame/Scripts/Weapon/ElectricExplosionEffect.h"

#include "Engine/Effects/ParticleSystem.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Tween/Tweens.h"
#include "MainGame/Scripts/Weapon/PlanetTarget.h"
#include "MainGame/Scripts/Weapon/WeaponUltil.h"

namespace {
// Covers the particle systems on the given object itself, not those on its children, so OnEnable
// makes a separate call for the first child.
void StartParticles(Engine::GameObject* go, float lifetime, float size) {
    if (!go) return;
    for (Engine::ParticleSystem* p : go->GetComponents<Engine::ParticleSystem>()) {
        p->main.startLifetime = lifetime;
        p->main.startSize = size;
        p->Play();
    }
}
} // namespace

void ElectricExplosionEffect::OnEnable() {
    BaseEffectController::OnEnable();
    StartParticles(gameObject(), timeExplosion, radiusExplosion);
    if (transform()->childCount() > 0) StartParticles(transform()->GetChild(0)->gameObject(), timeExplosion, radiusExplosion);
    radius_ = 0;
    if (tweenScaleRadius) tweenScaleRadius->Kill();
    auto tween = Engine::Tweens::To([this] { return radius_; }, [this](float r) { radius_ = r; }, radiusExplosion,
                                    timeExplosion);
    tween->Watch(this);
    // Out-sine grows fast and then slows: with the defaults, halfway at 0.75 s the radius is
    // already 8 × sin 45°, about 5.7.
    tween->SetEase(Engine::Ease::OutSine)
        ->SetTarget(this)
        ->OnUpdate([this] { PlanetTarget::DestroyAtPos(transform()->position(), radius_, true); })
        ->OnComplete([this] { WeaponUltil::Despawn(gameObject()); });
    tweenScaleRadius = tween;
}

void ElectricExplosionEffect::OnDisable() {
    BaseEffectController::OnDisable();
    // The callbacks use this object, so the tween must not outlive its time out of the pool.
    if (tweenScaleRadius) tweenScaleRadius->Kill();
    tweenScaleRadius.reset();
}

void ElectricExplosionEffect::VisitFields(Engine::FieldVisitor& v) {
    v.Field("radiusExplosion", radiusExplosion);
    v.Field("timeExplosion", timeExplosion);
}
