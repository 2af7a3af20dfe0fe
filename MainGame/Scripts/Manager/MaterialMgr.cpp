/*
 * Marks its object as persistent on waking and registers the component type under its name.
 */
#include "MainGame/Scripts/Manager/MaterialMgr.h"

#include "Engine/Resources/ComponentRegistry.h"
#include "Engine/Scene/GameObject.h"

void MaterialMgr::Awake() { DontDestroyOnLoad(gameObject()); }

void MaterialMgr::RegisterType() { Engine::ComponentRegistry::Register<MaterialMgr>("MaterialMgr"); }
