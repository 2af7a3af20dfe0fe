#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "Engine/Physics2D/Rigidbody2D.h"

namespace Engine {
class GameObject;
class Transform;
}

// 2-D physics worlds built with the runtime's own API, shared by the tests, the benchmark and
// the demo scene.
class PhysicsScenes {
public:
    // Layers named like the life box's: "liquid" and "solid" among the element layers.
    static constexpr int kLiquid = 9;
    static constexpr int kSolid = 10;
    static constexpr int kPowder = 11;
    static constexpr uint32_t kMaskWater = 1u << kLiquid;
    static constexpr uint32_t kMaskSolid = 1u << kSolid;
    static constexpr uint32_t kMaskElement = kMaskWater | kMaskSolid | (1u << kPowder);
    static void NameLayers();

    // A circle collider, on a rigid body of the given type unless `withBody` is false.
    static Engine::GameObject* Circle(glm::vec2 at, float radius, int layer = 0,
                                      Engine::RigidbodyType2D type = Engine::RigidbodyType2D::Dynamic,
                                      bool withBody = true, Engine::Transform* parent = nullptr);
    // A box collider with no rigid body: static on a body of its own.
    static Engine::GameObject* StaticBox(glm::vec2 at, glm::vec2 size, int layer = 0, Engine::Transform* parent = nullptr);

    // Four walls around the inner rectangle (centre, inner size), `wall` thick, tagged
    // "boundary", on the solid layer.
    struct WalledBox {
        Engine::GameObject* left;
        Engine::GameObject* right;
        Engine::GameObject* floor;
        Engine::GameObject* top;
    };
    static WalledBox BuildWalledBox(glm::vec2 centre, glm::vec2 inner, float wall);

    // `count` dynamic circles laid on a grid of pitch 2.2 r from the lower left of the area,
    // row by row, each slightly offset so that they do not stack exactly.
    static std::vector<Engine::GameObject*> DropCircles(glm::vec2 lowerLeft, glm::vec2 area, int count, float radius,
                                                        int layer = kLiquid, Engine::Transform* parent = nullptr);

    // The benchmark's box: 750 circles of radius 0.05 in a 3 x 5 walled box.
    static constexpr int kBenchCircles = 750;
    static constexpr float kBenchRadius = 0.05f;
    static constexpr glm::vec2 kBenchInner{3.0f, 5.0f};
    static constexpr float kBenchWall = 0.2f;
    static std::vector<Engine::GameObject*> BuildCircleBox(int count = kBenchCircles, float radius = kBenchRadius);

    // A hash of the objects' positions and turns, bit for bit.
    static uint64_t HashPoses(const std::vector<Engine::GameObject*>& objects);
};
