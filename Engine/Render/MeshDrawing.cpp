/*
 * Gives the object a filter holding the shared built-in mesh, then a renderer with the material;
 * an unknown path leaves the filter's mesh null.
 */
#include "Engine/Render/MeshDrawing.h"

#include "Engine/Render/Mesh.h"
#include "Engine/Render/MeshFilter.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Scene/GameObject.h"

namespace Engine {

void MeshDrawing::Add(GameObject* object, std::string_view builtinMesh, std::shared_ptr<Material> material) {
    object->AddComponent<MeshFilter>()->sharedMesh = Mesh::Builtin(builtinMesh);
    object->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
}

} // namespace Engine
