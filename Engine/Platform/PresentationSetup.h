#pragma once

namespace Engine {

// Registers the presentation's resource loaders (textures and sprites from PNG, sprite sheets,
// fonts, audio clips, mixers, animation clips and controllers) and its component types by name.
// Safe to call more than once.
void RegisterPresentation();

} // namespace Engine
