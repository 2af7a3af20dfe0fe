#pragma once
#include "MainGame/Scripts/CitySmash/BaseEffectControllerCTS.h"

namespace Engine {
class ParticleSystem;
}

namespace CitySmash {

// A fire on a fragment or a block: it burns for a drawn lifetime, then smoulders grey, and goes
// out at one of its 3-second checks whenever more than kMaxFires fires are alight.
class FireEffectController : public BaseEffectControllerCTS {
public:
    static constexpr int kMaxFires = 20;
    static constexpr float kCheckSeconds = 3;

    float minLifeTime = 3;
    float maxLifeTime = 6;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    Engine::Routine ieLife();
    void SetStartColour(bool burning);

    Engine::ParticleSystem* particle_ = nullptr;
    bool counted_ = false;
};

} // namespace CitySmash
