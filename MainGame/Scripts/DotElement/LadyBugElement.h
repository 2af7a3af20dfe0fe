#pragma once
#include "MainGame/Scripts/DotElement/BaseAnimal.h"

// A ladybug: crawls about at random; birds hunt it. Water does not shorten its life.
class LadyBugElement : public BaseAnimal {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    Engine::Routine ieMoveRandom();
};
