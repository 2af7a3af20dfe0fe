#pragma once

namespace Engine {

// Registers the engine's own loaders: text assets, object templates and scenes.
void RegisterBuiltinLoaders();

} // namespace Engine
