#pragma once
#include <vector>

#include "Engine/Render/Color.h"
#include "Engine/Scene/Behaviour.h"

// Remembers the colours its object's renderer started with, one per material, in material order.
class ObjectComponent : public Engine::Behaviour {
public:
    std::vector<Engine::Color> MatDefaultColor;

    void Awake() override;
};
