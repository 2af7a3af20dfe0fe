#pragma once
#include "MainGame/Scripts/DotElement/BaseAnimal.h"

// A bird: flutters about and hunts ladybugs, which renew its life.
class BirdElement : public BaseAnimal {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnContact(const Engine::Collision2D& collision) override;

    Engine::Transform* FindTargetBug() const;
    Engine::Routine ieMoveRandom();
};
