#pragma once
#include "MainGame/Scripts/DotElement/BaseDotElement.h"

// A grown plant that acid erodes and toxic poisons: either one shows its effect and the plant
// withers a few seconds after the last of the two.
class BasePlantElement : public BaseDotElement {
public:
    bool isToxicosis = false;
    bool isErode = false;
    bool isFiring = false;
    Engine::GameObject* effect_toxicosis = nullptr;
    Engine::GameObject* effect_erode = nullptr;
    Engine::Coroutine corouDespawn;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnContact(const Engine::Collision2D& collision) override;

    // Neither burning, poisoned nor eroded: the plant still drinks.
    bool IsHealthy() const { return !isFiring && !isToxicosis && !isErode; }

protected:
    void PlantContact(const Engine::Collision2D& collision);

private:
    void RestartWithering();
};
