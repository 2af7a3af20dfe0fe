#pragma once
#include <memory>

#include "Engine/Physics3D/CollisionMesh.h"

namespace Engine {

class GameObject;
class PrebuiltTriangleSurface;

// The static triangle-mesh collider of a chunk object. Kept apart from the drawing code: the
// physics and render headers each declare their own bounds type.
class ChunkCollider {
public:
    static void Attach(GameObject* chunk);
    // Replaces the chunk's triangles (a surface with no triangles collides with nothing).
    static void Set(GameObject* chunk, CollisionMesh mesh);
    // The same with the tree built ahead on a worker.
    static void Set(GameObject* chunk, std::unique_ptr<PrebuiltTriangleSurface> surface);
};

} // namespace Engine
