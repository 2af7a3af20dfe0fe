#pragma once
#include <string>

#include "MainGame/Scripts/DotElement/BaseAnimal.h"

// Dogs and cats: run a few steps to a free side, rest, and chase pet food they can reach.
class Base4legAnimal : public BaseAnimal {
public:
    std::string Anim_Idle = "Idle";
    std::string Anim_Run = "Run";
    Engine::Coroutine corouMove;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    Engine::Transform* FindTargetFood() const { return FindPetFood(); }
    Engine::Routine ieMove(float startDelay);
    Engine::Routine ieFindFood();
};
