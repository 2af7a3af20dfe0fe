/*
 * Runs the tiger's movement routine from enable to disable, on top of the shared animal behaviour.
 * The movement pattern and the bite both come from the base class; this class supplies their
 * settings.
 */
#include "MainGame/Scripts/DotElement/TigerElement.h"

#include "Engine/Scene/Transform.h"
#include "Engine/Resources/FieldVisitor.h"
#include "MainGame/Scripts/Config/Tags.h"

void TigerElement::VisitFields(Engine::FieldVisitor& v) {
    BaseAnimal::VisitFields(v);
    v.Field("trPointAttack", trPointAttack);
}

void TigerElement::Awake() {
    BaseAnimal::Awake();
    FindAnimator();
}

void TigerElement::OnEnable() {
    BaseAnimal::OnEnable();
    StartCoroutine(ieMove());
}

void TigerElement::OnDisable() {
    BaseAnimal::OnDisable();
    StopAllCoroutines();
}

// The list names the tags to be spared, its own kind included.
void TigerElement::CheckAttack() { Bite(trPointAttack, {Tags::ElementTag_Tiger, Tags::ElementTag_dinosaur}); }

Engine::Routine TigerElement::ieMove() {
    return ieStrikerMove({0.5f, 1.5f, "Run", 1.5f, 1.8f, 0.0f, 1.0f, 74, false, 1.5f, 2.2f});
}
