#pragma once
#include "Engine/Scene/Behaviour.h"

class TigerElement;

// On the animated child of a tiger: the attack clip's strike frame calls AttackEvent, which
// bites with the tiger's element.
class AnimEventTiger : public Engine::Behaviour {
public:
    TigerElement* tigerScript = nullptr;

    void VisitFields(Engine::FieldVisitor& v) override;
    void AttackEvent();
    // Makes AttackEvent callable from animation events. Safe to call more than once.
    static void RegisterEvents();
};
