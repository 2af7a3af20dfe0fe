/*
 * Passes an animation event on to game code: RegisterEvents ties the text "AttackEvent" to the
 * method, which calls CheckAttack on the linked dinosaur, or does nothing without a link.
 */
#include "MainGame/Scripts/DotElement/AnimEventDinosaur.h"

#include "Engine/Scene/Transform.h"
#include "Engine/Animation/AnimationEvents.h"
#include "Engine/Resources/FieldVisitor.h"
#include "MainGame/Scripts/DotElement/DinosaurElement.h"

void AnimEventDinosaur::VisitFields(Engine::FieldVisitor& v) { v.Field("dinosaurScript", dinosaurScript); }

void AnimEventDinosaur::AttackEvent() {
    if (dinosaurScript) dinosaurScript->CheckAttack();
}

void AnimEventDinosaur::RegisterEvents() { Engine::AnimationEvents::Register<AnimEventDinosaur>("AttackEvent", &AnimEventDinosaur::AttackEvent); }
