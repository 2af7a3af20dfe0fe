/*
 * Binds the 3-D physics component types and the sample behaviour to name strings in the component
 * registry. The strings are independent of the C++ identifiers: renaming a class leaves its
 * registered name alone until the string is edited too.
 */
#include "Engine/Physics3D/Physics3DSetup.h"

#include "Engine/Physics3D/BoxCollider.h"
#include "Engine/Physics3D/CapsuleCollider.h"
#include "Engine/Physics3D/MeshCollider.h"
#include "Engine/Physics3D/Physics3DSample.h"
#include "Engine/Physics3D/Rigidbody.h"
#include "Engine/Physics3D/SphereCollider.h"
#include "Engine/Resources/ComponentRegistry.h"

namespace Engine {

void RegisterPhysics3D() {
    ComponentRegistry::Register<Rigidbody>("Rigidbody");
    ComponentRegistry::Register<BoxCollider>("BoxCollider");
    ComponentRegistry::Register<SphereCollider>("SphereCollider");
    ComponentRegistry::Register<CapsuleCollider>("CapsuleCollider");
    ComponentRegistry::Register<MeshCollider>("MeshCollider");
    ComponentRegistry::Register<Physics3DSample>("Physics3DSample");
}

} // namespace Engine
