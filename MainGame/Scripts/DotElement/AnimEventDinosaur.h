#pragma once
#include "Engine/Scene/Behaviour.h"

class DinosaurElement;

// On the animated child of a dinosaur: the attack clip's strike frame calls AttackEvent, which
// bites with the dinosaur's element.
class AnimEventDinosaur : public Engine::Behaviour {
public:
    DinosaurElement* dinosaurScript = nullptr;

    void VisitFields(Engine::FieldVisitor& v) override;
    void AttackEvent();
    // Makes AttackEvent callable from animation events. Safe to call more than once.
    static void RegisterEvents();
};
