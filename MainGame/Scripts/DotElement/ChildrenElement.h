#pragma once
#include "MainGame/Scripts/DotElement/BaseHuman.h"

// A child: grows up into a man or a woman (even chance) unless poisoned.
class ChildrenElement : public BaseHuman {
public:
    float timeGrowUp = 30.0f;
    float deltaTimeGrowup = 5.0f;
    Engine::Coroutine corouGrowup;

    void VisitFields(Engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void SetToxicosis() override;

    Engine::Routine ieGrowUp();
};
