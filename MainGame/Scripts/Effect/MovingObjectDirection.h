#pragma once
#include "Engine/Scene/Behaviour.h"

// Moves its object along its own up axis.
class MovingObjectDirection : public Engine::Behaviour {
public:
    float speed = 0;  // units per second of game time

    void Update() override;
    void VisitFields(Engine::FieldVisitor& visitor) override;
};
