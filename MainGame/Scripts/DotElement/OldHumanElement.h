#pragma once
#include "MainGame/Scripts/DotElement/BaseHuman.h"

// An old human: dies after `timeDied` ± `deltaTimeDied`, or sooner when poisoned.
class OldHumanElement : public BaseHuman {
public:
    float timeDied = 40.0f;
    float deltaTimeDied = 5.0f;
    Engine::Coroutine corouDied;

    void VisitFields(Engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void SetToxicosis() override;

    Engine::Routine ieDelayDied();
};
