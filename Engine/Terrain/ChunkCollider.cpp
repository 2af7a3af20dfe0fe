/*
 * Gives a chunk object its MeshCollider and later swaps the shape in it, either from plain
 * triangles or from a surface prepared ahead. Attach comes first: without the component, Set does
 * nothing.
 */
#include "Engine/Terrain/ChunkCollider.h"

#include "Engine/Physics3D/MeshCollider.h"
#include "Engine/Physics3D/PrebuiltTriangleSurface.h"
#include "Engine/Scene/GameObject.h"

namespace Engine {

void ChunkCollider::Attach(GameObject* chunk) { chunk->AddComponent<MeshCollider>(); }

void ChunkCollider::Set(GameObject* chunk, CollisionMesh mesh) {
    if (auto* c = chunk->GetComponent<MeshCollider>()) c->SetMesh(std::move(mesh));
}

} // namespace Engine

namespace Engine {

void ChunkCollider::Set(GameObject* chunk, std::unique_ptr<PrebuiltTriangleSurface> surface) {
    if (auto* c = chunk->GetComponent<MeshCollider>()) c->SetPrebuiltSurface(std::move(surface));
}

} // namespace Engine
