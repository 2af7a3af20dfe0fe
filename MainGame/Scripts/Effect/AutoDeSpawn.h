#pragma once
#include "Engine/Scene/Behaviour.h"

// Returns its object to the pool a fixed time after each activation.
class AutoDeSpawn : public Engine::Behaviour {
public:
    float timeDelay = 0;
    bool ignoreTimescale = false;
    // Above 0 the object is never returned.
    float probalityNoDespawn = -1;

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    Engine::Routine ieDespawn();
};
