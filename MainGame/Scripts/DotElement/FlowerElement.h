#pragma once
#include <glm/vec3.hpp>

#include "MainGame/Scripts/DotElement/BaseDotElement.h"
#include "MainGame/Scripts/DotElement/PlantBurning.h"

// A flower: drinks to grow its stem, then its blossom, one step per drop; burns on fire only
// (acid, toxic and thunder leave it alone).
class FlowerElement : public BaseDotElement {
public:
    int waterToGrowup = 3;
    int cntWaterAttracted = 0;
    int waterToBloom = 2;
    int cntWaterAttractBloom = 0;
    float timeFire = 1.0f;
    glm::vec3 defaultScale{0.5f, 0.5f, 1};
    bool isFiring = false;
    Engine::Coroutine corouDelayDestroy;
    float cntDelayfiring = 0;
    Engine::Transform* trContainFirePoint = nullptr;
    Engine::Transform* trSpriteFlower = nullptr;

    void VisitFields(Engine::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnContact(const Engine::Collision2D& collision) override;

    PlantBurning::Setting BurnSetting() const { return {trContainFirePoint, 80, true}; }
    Engine::Routine ieDelayDestroy();
};
