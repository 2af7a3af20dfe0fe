#pragma once

namespace Engine {

// Registers the mesh resources (models, materials) and the template names MeshFilter,
// MeshRenderer and Light. Called by the presentation set-up; tests call it themselves.
void RegisterMeshDrawing();

} // namespace Engine
