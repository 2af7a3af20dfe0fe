#pragma once
#include "Engine/Physics3D/CollisionMesh.h"

namespace Engine {

class GameObject;

// The static triangle-mesh collider of a chunk object. Kept apart from the drawing code: the
// physics and render headers each declare their own bounds type.
class ChunkCollider {
public:
    static void Attach(GameObject* chunk);
    // Replaces the chunk's triangles (a surface with no triangles collides with nothing).
    static void Set(GameObject* chunk, CollisionMesh mesh);
};

} // namespace Engine
