#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "Engine/Render/Color.h"
#include "MainGame/Scripts/Weapon/BaseWeaponController.h"

// A loose block pulled into a black hole: takes one of its colours and flies to where the hole
// stood when it was spawned, then returns to its pool there.
class DebrisController : public BaseWeaponController {
public:
    float speedMove = 5;
    std::vector<Engine::Color> renderColors;

    void MoveTotarget(const glm::vec3& targetPos);
    void VisitFields(Engine::FieldVisitor& v) override;
};
