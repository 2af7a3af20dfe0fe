#include "Engine/Terrain/ChunkCollider.h"

#include "Engine/Physics3D/MeshCollider.h"
#include "Engine/Scene/GameObject.h"

namespace Engine {

void ChunkCollider::Attach(GameObject* chunk) { chunk->AddComponent<MeshCollider>(); }

void ChunkCollider::Set(GameObject* chunk, CollisionMesh mesh) {
    if (auto* c = chunk->GetComponent<MeshCollider>()) c->SetMesh(std::move(mesh));
}

} // namespace Engine
