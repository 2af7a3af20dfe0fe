#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "Engine/Scene/Behaviour.h"
#include "Engine/Terrain/BlockGrid.h"

namespace Engine {
class BlockTerrain;
class Camera;
} // namespace Engine

// Lays a two-layer block ground under a test camera rig and loads a small city map on it; key T
// plants a block tree.
class TestSpawnMap : public Engine::Behaviour {
public:
    Engine::BlockTerrain* voxelMapMgr = nullptr;
    Engine::Camera* maincam = nullptr;  // inside a rig: camera, parent, grandparent

    static constexpr const char* kMapTemplate = "Maps/Map0";
    static constexpr Engine::BlockId kGroundLow = 3, kGroundTop = 5, kTrunk = 4, kCrown = 6;

    // One fill of a block tree: a box by its centre and size, or a sphere by its centre and radius.
    struct TreeFill {
        bool sphere = false;
        glm::vec3 centre{0};
        glm::ivec3 size{0};
        int radius = 0;
        Engine::BlockId id = 0;
    };
    // The trunk, the crown and five side spheres of a tree of that height at pos, in order.
    static std::vector<TreeFill> PlanTree(const glm::vec3& pos, int heightTree);

    // Camera rig, ground, map; false (logged) when a part is missing: what can be done is done.
    bool SpawnMap();
    bool GenerateTree(const glm::vec3& pos, int heightTree);

    void Start() override;
    void Update() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    int treesPlanted_ = 0;
};
