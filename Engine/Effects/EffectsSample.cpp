/*
 * Starts an endless back-and-forth tween on one object and strikes a lightning bolt on each press
 * of mouse button 0.
 */
#include "Engine/Effects/EffectsSample.h"

#include "Engine/Effects/LightningBoltPrefabScript.h"
#include "Engine/Input/Input.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Tween/Tweens.h"

namespace Engine {

void EffectsSample::VisitFields(FieldVisitor& v) {
    v.Field("mover", mover);
    v.Field("travel", travel);
    v.Field("travelTime", travelTime);
    v.Field("bolt", bolt);
    v.Field("boltEnd", boltEnd);
    v.Field("boltTime", boltTime);
}

void EffectsSample::Start() {
    if (!mover) return;
    // The target is fixed here from the starting position: from x = 2 with a travel of 5 it swings
    // between 2 and 7.
    Tweens::Move(mover, mover->position() + travel, travelTime)->SetEase(Ease::InOutSine)->SetLoops(-1, LoopType::Yoyo);
}

void EffectsSample::Update() {
    if (bolt && Input::GetMouseButtonDown(0)) bolt->TurnOnLighting(boltTime, boltEnd);
}

} // namespace Engine
