#pragma once
#include "Engine/Scene/Behaviour.h"

namespace Engine {
class TrailRenderer;
}

// Clears its object's trail whenever the object is deactivated, so that a pooled object that
// comes back elsewhere draws no streak from where it was.
class AutoClearTrail : public Engine::Behaviour {
public:
    Engine::TrailRenderer* m_trail = nullptr;

    void Awake() override;
    void OnDisable() override;
    void VisitFields(Engine::FieldVisitor& visitor) override;
};
