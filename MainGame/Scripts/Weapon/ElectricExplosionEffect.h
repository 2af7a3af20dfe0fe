#pragma once
#include "Engine/Tween/Tween.h"
#include "MainGame/Scripts/Weapon/BaseEffectController.h"

// The bomb's growing blast: a ball of removal that widens from 0 to `radiusExplosion` over
// `timeExplosion` seconds (out-sine), digging at every step of its growth, then returns to its
// pool. Its particles last as long as the growth and are as large as the ball.
class ElectricExplosionEffect : public BaseEffectController {
public:
    float radiusExplosion = 8;
    float timeExplosion = 1.5f;
    Engine::TweenHandle tweenScaleRadius;

    float currentRadius() const { return radius_; }
    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float radius_ = 0;
};
