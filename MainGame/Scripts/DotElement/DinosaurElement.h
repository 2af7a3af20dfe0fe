#pragma once
#include <string>

#include "MainGame/Scripts/DotElement/BaseAnimal.h"

// A dinosaur: walks, rests, and now and then roars or bites what stands in front of it (never another dinosaur).
class DinosaurElement : public BaseAnimal {
public:
    std::string Anim_Idle = "Idle";
    std::string Anim_Walk = "Walk";
    std::string Anim_Roar = "Roar";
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
