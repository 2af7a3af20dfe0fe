#pragma once

namespace Engine {

// Registers the block terrain's component type by name (BlockTerrain, TerrainSample). Safe to call more than once.
void RegisterTerrain();

} // namespace Engine
