#pragma once
#include "MainGame/Scripts/Effect/MyParticle.h"

namespace Engine {
class Collider;
} // namespace Engine

// One flame of the dragon's breath: it flies ahead, sets what it touches alight or knocks it
// about, and goes back to the pool on what stops it.
class FlameDragonParticleController : public MyParticle {
public:
    static constexpr float kPieceFire = 15;
    static constexpr float kPieceDamage = 90;

    // The speed given to a loose block it hits.
    float damage = 15;

    void VisitFields(Engine::FieldVisitor& v) override;
    void OnTriggerEnter(Engine::Collider* other) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void DespawnThis();
};
