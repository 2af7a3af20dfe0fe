#pragma once
#include "Engine/Scene/Behaviour.h"

// Keeps its object across scene loads.
class DontDestroyGameobject : public Engine::Behaviour {
public:
    void Awake() override;
};
