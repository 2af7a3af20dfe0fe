#pragma once
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Routine.h"

namespace Engine {
class GameObject;
class Transform;
}

// A scene emitter of the life box: while active it pours water drops from its own position,
// 30 every 0.02 s of game time, each inside a circle of `radius`, under `trParent`.
class SpawnWater : public Engine::Behaviour {
public:
    static constexpr int kDropsPerBurst = 30;
    static constexpr float kBurstInterval = 0.02f;

    float radius = 0.5f;
    Engine::GameObject* water = nullptr;  // the drop template
    Engine::Transform* trParent = nullptr;

    void VisitFields(Engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine iePour();
    Engine::Coroutine corou;
    bool warnedNoTemplate_ = false;
};
