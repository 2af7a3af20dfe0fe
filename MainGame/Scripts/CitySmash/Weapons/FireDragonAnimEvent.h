#pragma once
#include "Engine/Scene/Behaviour.h"

namespace Engine {
class AudioSource;
} // namespace Engine

namespace CitySmash {

class FireDragonController;

// Sits on the dragon's animated model and relays its animation events to the dragon and its
// sounds.
class FireDragonAnimEvent : public Engine::Behaviour {
public:
    FireDragonController* dragonScript = nullptr;
    Engine::AudioSource* soundWingFlap = nullptr;
    Engine::AudioSource* soundFlameThrower = nullptr;

    void EndFlyAnim();
    void PlayParticleEvent();
    void StopParticleEvent();
    void PlaySoundWingflap();
    void PlaySoundFlameThrower();
    void StopSoundFlameThrower();
    void VisitFields(Engine::FieldVisitor& v) override;

    // Makes the model's animation events reach these handlers.
    static void RegisterEvents();
};

} // namespace CitySmash
