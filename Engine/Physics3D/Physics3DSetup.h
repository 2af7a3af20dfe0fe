#pragma once

namespace Engine {

// Registers the 3-D physics component types by name (Rigidbody, BoxCollider, SphereCollider,
// CapsuleCollider, MeshCollider, Physics3DSample). Safe to call more than once.
void RegisterPhysics3D();

} // namespace Engine
