/*
 * Registers the base layer of component types: 2D physics, GameMgr, and the small effect, utility
 * and loading components. ScreenComponentTypes::Register calls it before adding its own types, and
 * it can also be called alone when only these are needed.
 */
#include "MainGame/Scripts/Manager/ShellComponentTypes.h"

#include "Engine/Physics2D/Physics2D.h"
#include "Engine/Resources/ComponentRegistry.h"
#include "MainGame/Scripts/Anim/AnimationTriggerBaseEvent.h"
#include "MainGame/Scripts/Effect/AutoClearTrail.h"
#include "MainGame/Scripts/Effect/AutoDeSpawn.h"
#include "MainGame/Scripts/Effect/AutoDisable.h"
#include "MainGame/Scripts/Effect/MovingObjectDirection.h"
#include "MainGame/Scripts/Effect/MyParticle.h"
#include "MainGame/Scripts/Effect/MySpawnParticle.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/UI/LoadingBar.h"
#include "MainGame/Scripts/Utils/DontDestroyGameobject.h"
#include "MainGame/Scripts/Utils/ObjectComponent.h"
#include "MainGame/Scripts/Utils/SpawnOnceGameobject.h"

// Each string is the name that template data uses for the type, so it must keep matching that data
// even if the C++ class is renamed.
void ShellComponentTypes::Register() {
    using Engine::ComponentRegistry;
    // The engine's physics types come from their own registration call, so templates can combine
    // them with the components below.
    Engine::Physics2D::RegisterComponentTypes();
    ComponentRegistry::Register<GameMgr>("GameMgr");
    ComponentRegistry::Register<AutoDeSpawn>("AutoDeSpawn");
    ComponentRegistry::Register<AutoDisable>("AutoDisable");
    ComponentRegistry::Register<DontDestroyGameobject>("DontDestroyGameobject");
    ComponentRegistry::Register<MovingObjectDirection>("MovingObjectDirection");
    ComponentRegistry::Register<MyParticle>("MyParticle");
    ComponentRegistry::Register<MySpawnParticle>("MySpawnParticle");
    ComponentRegistry::Register<AutoClearTrail>("AutoClearTrail");
    ComponentRegistry::Register<SpawnOnceGameobject>("SpawnOnceGameobject");
    ComponentRegistry::Register<ObjectComponent>("ObjectComponent");
    ComponentRegistry::Register<AnimationTriggerBaseEvent>("AnimationTriggerBaseEvent");
    ComponentRegistry::Register<LoadingBar>("LoadingBar");
}
