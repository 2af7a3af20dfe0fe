#pragma once
#include "MainGame/Scripts/DotElement/BaseDotElement.h"

// A seed: falls until it rests on stone or a wall, drinks, and once it has had its water turns
// into its plant. Fire leaves ash; acid and toxic destroy it.
class BaseSeedElement : public BaseDotElement {
public:
    int totalWaterNeedGrow = 3;
    int cntWater = 0;
    bool isTriggerPlatform = false;

    void VisitFields(Engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnContact(const Engine::Collision2D& collision) override;

    // The kind a seed grows into (itself for a kind that is no seed).
    static DotElementType GrownKind(DotElementType seed);
};
