#pragma once
#include "Engine/Scene/Behaviour.h"

namespace Engine {
class Transform;
}

// The life box's manager in the scene.
class PsychicDustMgr : public Engine::Behaviour {
public:
    static inline PsychicDustMgr* instance = nullptr;

    // The box; hidden outside the mode.
    Engine::Transform* trContainBound = nullptr;

    void Awake() override;
    void OnDestroy() override;
    void VisitFields(Engine::FieldVisitor& v) override;

    // Shows the box with the 2-D camera.
    void EnterGamelay();
    // Stops every routine and hides the box.
    void BackToHome();
};
