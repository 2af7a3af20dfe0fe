#pragma once
#include <vector>

#include "MainGame/Scripts/DotElement/BasePlantElement.h"
#include "MainGame/Scripts/DotElement/PlantBurning.h"

// A tree: three stages under its child "contain", each shown alone; water moves it on to the
// next stage, fire, thunder or a blast set it burning.
class TreeElement : public BasePlantElement {
public:
    static constexpr int kStages = 3;

    // Drops needed to leave stage 0 and stage 1.
    std::vector<int> waterToGrowup{3, 5};
    float timeFire = 2.0f;
    int currentState = 0;
    Engine::Transform* trContain = nullptr;
    int cntWaterAttract = 0;
    Engine::Coroutine corouDelayDestroy;
    float cntDelayfiring = 0;

    void VisitFields(Engine::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnContact(const Engine::Collision2D& collision) override;

    // Sets the tree burning, also when it already burns (a blast restarts the burn).
    void StartFiring();
    // False when the template lacks what the tree needs; it then neither grows nor throws fire.
    bool isValid() const { return valid_; }
    PlantBurning::Setting BurnSetting() const;
    Engine::Routine ieFiring();

private:
    void ShowStage(int stage);
    bool valid_ = false;
};
