/*
 * Runs a dinosaur on a single movement coroutine, started on enable and stopped on disable, with
 * the bite as a separate call.
 */
#include "MainGame/Scripts/DotElement/DinosaurElement.h"

#include "Engine/Scene/Transform.h"
#include "Engine/Resources/FieldVisitor.h"
#include "MainGame/Scripts/Config/Tags.h"

void DinosaurElement::VisitFields(Engine::FieldVisitor& v) {
    BaseAnimal::VisitFields(v);
    v.Field("trPointAttack", trPointAttack);
}

void DinosaurElement::Awake() {
    BaseAnimal::Awake();
    FindAnimator();
}

void DinosaurElement::OnEnable() {
    BaseAnimal::OnEnable();
    StartCoroutine(ieMove());
}

void DinosaurElement::OnDisable() {
    BaseAnimal::OnDisable();
    StopAllCoroutines();
}

// The bite is placed at trPointAttack, which comes from the template fields; the tag list holds
// the kind to spare.
void DinosaurElement::CheckAttack() { Bite(trPointAttack, {Tags::ElementTag_dinosaur}); }

Engine::Routine DinosaurElement::ieMove() {
    return ieStrikerMove({3.0f, 3.0f, "Walk", 1.0f, 1.5f, 0.5f, 1.0f, 64, true, 1.5f, 2.5f});
}
