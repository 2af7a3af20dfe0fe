/*
 * Deactivates its own object when the animation event calls it.
 */
#include "MainGame/Scripts/UI/ToastUIAnimatorEvent.h"

#include "Engine/Scene/GameObject.h"

void ToastUIAnimatorEvent::AutoDisable() { gameObject()->SetActive(false); }
