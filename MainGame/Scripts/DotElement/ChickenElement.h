#pragma once
#include <string>

#include "MainGame/Scripts/DotElement/BaseAnimal.h"

// A chicken: runs back and forth, now and then flutters up and glides, and chases pet food.
class ChickenElement : public BaseAnimal {
public:
    std::string Anim_Idle = "Idle";
    std::string Anim_Run = "Run";
    std::string Anim_Fly = "Fly";
    Engine::Coroutine corouMove;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    Engine::Transform* FindTargetFood() const { return FindPetFood(); }
    Engine::Routine ieMove(float startDelay);
    Engine::Routine ieFindFood();
};
