#pragma once
#include <optional>

#include "Engine/Scene/Behaviour.h"

// Logs how far the animator's current state on layer 0 is into its current loop (key D).
class TestTimeAnim : public Engine::Behaviour {
public:
    // The fraction logged; none (logged as an error) without an animator.
    std::optional<float> DebugTimeAnim();
    void Update() override;
};
