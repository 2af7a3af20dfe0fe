#pragma once
#include <string>

#include "MainGame/Scripts/DotElement/BaseAnimal.h"

// A tiger: runs, rests, and now and then bites what stands in front of it (never a tiger or a dinosaur).
class TigerElement : public BaseAnimal {
public:
    std::string Anim_Idle = "Idle";
    std::string Anim_Run = "Run";

    std::string Anim_Attack = "Attack";
    Engine::Transform* trPointAttack = nullptr;

    void VisitFields(Engine::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The bite, at the strike frame of the attack animation.
    void CheckAttack();
    Engine::Routine ieMove();
};
