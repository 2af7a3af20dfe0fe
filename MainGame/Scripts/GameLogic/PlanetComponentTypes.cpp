/*
 * Ties the component names used in scene and template files to their C++ types, so it must run
 * before such a file is loaded.
 */
#include "MainGame/Scripts/GameLogic/PlanetComponentTypes.h"

#include "Engine/Resources/ComponentRegistry.h"
#include "Engine/Terrain/TerrainSetup.h"
#include "MainGame/Scripts/GameLogic/PixelPlanetMgr.h"
#include "MainGame/Scripts/UI/UIGameplayPixelPlanet.h"

void PlanetComponentTypes::Register() {
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<PixelPlanetMgr>("PixelPlanetMgr");
    Engine::RegisterTerrain();
    ComponentRegistry::Register<UIGameplayPixelPlanet>("UIGameplayPixelPlanet");
}
