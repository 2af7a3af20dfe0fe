#pragma once
#include "Engine/Scene/Behaviour.h"

// Keeps its object across scene loads.
class MaterialMgr : public Engine::Behaviour {
public:
    static void RegisterType();

protected:
    void Awake() override;
};
