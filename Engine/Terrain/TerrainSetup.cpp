/*
 * Registers the two terrain component types with ComponentRegistry, each under a string equal to
 * its class name.
 */
#include "Engine/Terrain/TerrainSetup.h"

#include "Engine/Resources/ComponentRegistry.h"
#include "Engine/Terrain/BlockTerrain.h"
#include "Engine/Terrain/TerrainSample.h"

namespace Engine {

void RegisterTerrain() {
    ComponentRegistry::Register<BlockTerrain>("BlockTerrain");
    ComponentRegistry::Register<TerrainSample>("TerrainSample");
}

} // namespace Engine
