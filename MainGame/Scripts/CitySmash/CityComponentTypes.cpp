/*
 * Ties component names to classes for the template reader, so it has to run before a template that
 * uses these names is read.
 */
#include "MainGame/Scripts/CitySmash/CityComponentTypes.h"

#include "Engine/Physics3D/Physics3DSetup.h"
#include "Engine/Resources/ComponentRegistry.h"
#include "Engine/Terrain/BlockTerrain.h"
#include "MainGame/Scripts/CitySmash/BaseWeaponController.h"
#include "MainGame/Scripts/CitySmash/CitySmashMgr.h"
#include "MainGame/Scripts/UI/UIGameplayCitySmash.h"
#include "MainGame/Scripts/Utils/GenerateMap.h"
#include "MainGame/Scripts/Utils/GenerateMapControls.h"

void CityComponentTypes::Register() {
    using Engine::ComponentRegistry;
    // The city's ground and walls.
    Engine::RegisterPhysics3D();
    // The string is the name the reader looks up, separate from the C++ name: renaming a class
    // must leave its string alone, or templates that use it no longer match.
    ComponentRegistry::Register<Engine::BlockTerrain>("BlockTerrain");
    ComponentRegistry::Register<CitySmash::CitySmashMgr>("CitySmashMgr");
    ComponentRegistry::Register<CitySmash::BaseWeaponController>("BaseWeaponController");
    ComponentRegistry::Register<UIGameplayCitySmash>("UIGameplayCitySmash");
    ComponentRegistry::Register<GenerateMap>("GenerateMap");
    ComponentRegistry::Register<GenerateMapControls>("GenerateMapControls");
}
