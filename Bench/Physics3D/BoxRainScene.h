#pragma once
// The box-rain scene shared by the 3-D physics benchmark and its determinism test: 2,000 boxes
// falling onto a 64 x 64 triangle-mesh ground.
#include <cstdint>
#include <cstring>
#include <vector>

#include <glm/vec3.hpp>

#include "Engine/Physics3D/BoxCollider.h"
#include "Engine/Physics3D/CollisionMesh.h"
#include "Engine/Physics3D/MeshCollider.h"
#include "Engine/Physics3D/Rigidbody.h"
#include "Engine/Scene/GameObject.h"

namespace BoxRain {

constexpr int kBoxes = 2000;
constexpr int kGrid = 64;        // ground cells per side, 1 unit each
constexpr float kBoxSize = 0.8f;

// A gently rolling ground of kGrid x kGrid cells, two triangles each, faces up.
inline Engine::CollisionMesh GroundMesh() {
    Engine::CollisionMesh m;
    const int n = kGrid + 1;
    for (int z = 0; z < n; ++z) {
        for (int x = 0; x < n; ++x) {
            const float h = 0.15f * static_cast<float>((x * 7 + z * 13) % 5) / 4.0f;
            m.vertices.push_back({static_cast<float>(x - kGrid / 2), h, static_cast<float>(z - kGrid / 2)});
        }
    }
    for (int z = 0; z < kGrid; ++z) {
        for (int x = 0; x < kGrid; ++x) {
            const int a = z * n + x, b = a + 1, c = a + n, d = c + 1;
            // Fronts up: cross(b - a, c - a) points to +y for these orders.
            for (int i : {a, c, b, b, c, d}) m.triangles.push_back(i);
        }
    }
    return m;
}

// Box i's start: a 50 x 40 lattice over the whole ground, in three staggered heights, so the
// boxes land mostly on the ground, some on each other.
inline glm::vec3 BoxStart(int i) {
    const int col = i % 50, row = i / 50;
    const float x = static_cast<float>(col) * 1.25f - 30.6f + 0.1f * static_cast<float>(row % 3);
    const float z = static_cast<float>(row) * 1.5f - 29.25f;
    return {x, 1.2f + 1.1f * static_cast<float>((col + row) % 3) + 0.01f * static_cast<float>(i % 7), z};
}

// The scene on the engine's components; returns the boxes' bodies.
inline std::vector<Engine::Rigidbody*> Build() {
    Engine::GameObject* ground = Engine::GameObject::Create("Ground");
    ground->AddComponent<Engine::MeshCollider>()->SetMesh(GroundMesh());
    std::vector<Engine::Rigidbody*> bodies;
    for (int i = 0; i < kBoxes; ++i) {
        Engine::GameObject* box = Engine::GameObject::Create("Box");
        box->transform()->SetPosition(BoxStart(i));
        box->AddComponent<Engine::BoxCollider>()->SetSize(glm::vec3(kBoxSize));
        bodies.push_back(box->AddComponent<Engine::Rigidbody>());
    }
    return bodies;
}

inline uint64_t Hash(uint64_t h, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return (h ^ bits) * 1099511628211ull;
}

// FNV-1a over every box's position and rotation bits.
inline uint64_t HashPoses(const std::vector<Engine::Rigidbody*>& bodies) {
    uint64_t h = 1469598103934665603ull;
    for (const Engine::Rigidbody* b : bodies) {
        const Engine::Transform* t = b->transform();
        const glm::vec3 p = t->position();
        const glm::quat q = t->rotation();
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) h = Hash(h, f);
    }
    return h;
}

} // namespace BoxRain
