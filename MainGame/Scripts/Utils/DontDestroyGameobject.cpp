/*
 * Calls DontDestroyOnLoad on its own game object when it wakes.
 */
#include "MainGame/Scripts/Utils/DontDestroyGameobject.h"

#include "Engine/Scene/GameObject.h"

void DontDestroyGameobject::Awake() { DontDestroyOnLoad(gameObject()); }
