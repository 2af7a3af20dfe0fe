#pragma once
#include <memory>
#include <vector>

#include "Engine/Scene/Behaviour.h"

namespace Engine {
class GameObject;
}

// Creates a set of objects once per process: a second component of this kind, or this one in a
// reloaded scene, creates nothing.
class SpawnOnceGameobject : public Engine::Behaviour {
public:
    std::vector<std::shared_ptr<Engine::GameObject>> prefabs;
    static inline bool isSpawned = false;

    void Start() override;
    void VisitFields(Engine::FieldVisitor& visitor) override;
};
