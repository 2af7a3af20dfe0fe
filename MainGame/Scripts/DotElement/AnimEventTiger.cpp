/*
 * Links the tiger's animation to its bite: the event name registered here leads to AttackEvent,
 * which calls CheckAttack if a tiger element is linked.
 */
#include "MainGame/Scripts/DotElement/AnimEventTiger.h"

#include "Engine/Scene/Transform.h"
#include "Engine/Animation/AnimationEvents.h"
#include "Engine/Resources/FieldVisitor.h"
#include "MainGame/Scripts/DotElement/TigerElement.h"

void AnimEventTiger::VisitFields(Engine::FieldVisitor& v) { v.Field("tigerScript", tigerScript); }

void AnimEventTiger::AttackEvent() {
    if (tigerScript) tigerScript->CheckAttack();
}

void AnimEventTiger::RegisterEvents() { Engine::AnimationEvents::Register<AnimEventTiger>("AttackEvent", &AnimEventTiger::AttackEvent); }
