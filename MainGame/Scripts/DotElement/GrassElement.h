#pragma once
#include <glm/vec3.hpp>

#include "MainGame/Scripts/DotElement/BasePlantElement.h"
#include "MainGame/Scripts/DotElement/PlantBurning.h"

// Grass: grows from its fresh scale to full size, one step per drop, and burns on fire or
// thunder.
class GrassElement : public BasePlantElement {
public:
    int waterToGrowup = 4;
    int cntWaterAttracted = 0;
    float timeFire = 1.0f;
    glm::vec3 defaultScale{0.5f, 0.5f, 1};
    Engine::Coroutine corouDelayDestroy;
    float cntDelayfiring = 0;
    Engine::Transform* trContainFirePoint = nullptr;

    void VisitFields(Engine::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnContact(const Engine::Collision2D& collision) override;

    PlantBurning::Setting BurnSetting() const { return {trContainFirePoint, 66, false}; }
    Engine::Routine ieDelayDestroy();
};
