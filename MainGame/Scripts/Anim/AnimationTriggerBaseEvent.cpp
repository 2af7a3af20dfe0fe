/*
 * Lets an object hide, pool or destroy itself, and passes ad requests to a static hook that does
 * nothing while null.
 */
#include "MainGame/Scripts/Anim/AnimationTriggerBaseEvent.h"

#include "Engine/Scene/GameObject.h"
#include "MainGame/Scripts/Utils/SimplePool.h"

void AnimationTriggerBaseEvent::DisableSelf() { gameObject()->SetActive(false); }

void AnimationTriggerBaseEvent::DespawnSelf() { SimplePool::Despawn(gameObject(), false); }

void AnimationTriggerBaseEvent::DestroySelf() { Destroy(gameObject()); }

void AnimationTriggerBaseEvent::ShowInterAds() {
    if (showInter) showInter();
}
