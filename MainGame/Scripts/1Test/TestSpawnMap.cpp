/*
 * Sets up a test scene at start and plants block trees on a key press. SpawnMap poses the camera
 * rig, fills the ground and instantiates the map template. PlanTree works out a tree as a list of
 * fills without touching the terrain, and GenerateTree applies that list. The fills need a Refresh
 * of the terrain afterwards, which SpawnMap and Update call themselves.
 */
#include "MainGame/Scripts/1Test/TestSpawnMap.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Random.h"
#include "Engine/Input/Input.h"
#include "Engine/Render/Camera.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Terrain/BlockTerrain.h"

namespace {
// v to the nearest whole number, halves to even.
int Nearest(float v) { return int(std::nearbyint(v)); }

// glm's constructor takes w first, so this is no rotation.
const glm::quat kIdentity(1, 0, 0, 0);
} // namespace

std::vector<TestSpawnMap::TreeFill> TestSpawnMap::PlanTree(const glm::vec3& pos, int heightTree) {
    // Thickness s sets all widths. Height 3 gives s 1, a crown radius of 2 (1.5 rounds to even)
    // and side spheres of radius 1; height 5 gives s 2 and radii 3 and 2.
    const int s = heightTree < 4 ? 1 : 2;
    const float h = float(heightTree);
    std::vector<TreeFill> fills;
    fills.push_back({false, pos, {s, heightTree, s}, 0, kTrunk});
    fills.push_back({true, pos + glm::vec3(0, h, 0), {}, Nearest(1.5f * float(s)), kCrown});
    const float spreadX = float(Nearest(1.5f * float(s))), spreadZ = float(Nearest(1.2f * float(s)));
    for (int i = 0; i < 5; ++i) {
        // Taking x from one draw and z from another makes the two offsets independent, so the
        // spheres scatter over a rectangle, not an ellipse.
        const glm::vec2 c1 = Engine::Random::InsideUnitCircle(), c2 = Engine::Random::InsideUnitCircle();
        fills.push_back({true, {pos.x + c1.x * spreadX, pos.y + h, pos.z + c2.y * spreadZ}, {}, Nearest(1.2f * float(s)), kCrown});
    }
    return fills;
}

// Does not refresh the terrain, so a caller can plant several trees and refresh once.
bool TestSpawnMap::GenerateTree(const glm::vec3& pos, int heightTree) {
    if (!voxelMapMgr) {
        Engine::Debug::LogError("GenerateTree: no block terrain is set");
        return false;
    }
    for (const TreeFill& f : PlanTree(pos, heightTree)) {
        if (f.sphere) voxelMapMgr->FillSphere(f.centre, f.radius, f.id);
        else voxelMapMgr->FillBox(f.centre, f.size.x, f.size.y, f.size.z, f.id);
    }
    return true;
}

bool TestSpawnMap::SpawnMap() {
    bool whole = true;
    Engine::Transform* parent = maincam ? maincam->transform()->parent() : nullptr;
    Engine::Transform* grandparent = parent ? parent->parent() : nullptr;
    if (!grandparent) {
        Engine::Debug::LogError("SpawnMap: the test camera must sit in a rig of two levels");
        whole = false;
    } else {
        Engine::Transform* cam = maincam->transform();
        cam->SetLocalPosition({0, -10, -180});
        maincam->orthographic = false;
        maincam->fieldOfView = 40;
        cam->SetLocalRotation(kIdentity);
        // Clearing the rotations below the top leaves the 55 degree tilt of the grandparent as the
        // rig's own.
        parent->SetLocalRotation(kIdentity);
        grandparent->SetLocalEulerAngles({55, 0, 0});
    }
    if (!voxelMapMgr) {
        Engine::Debug::LogError("SpawnMap: no block terrain is set");
        whole = false;
    } else {
        voxelMapMgr->FillBox({0, -6, 0}, 150, 2, 220, kGroundLow);
        voxelMapMgr->FillBox({0, -4, 0}, 150, 3, 220, kGroundTop);
        voxelMapMgr->Refresh();
    }
    const auto map = Engine::Resources::Load<Engine::GameObject>(kMapTemplate);
    if (!map) {
        Engine::Debug::LogError(std::string("SpawnMap: no map template \"") + kMapTemplate + "\"");
        return false;
    }
    Object::Instantiate(map);
    return whole;
}

void TestSpawnMap::Start() { SpawnMap(); }

void TestSpawnMap::Update() {
    if (!Engine::Input::GetKeyDown(Engine::KeyCode::T)) return;
    // Trees of height 3 and 5 in turn, in a row along x on the ground.
    const int n = treesPlanted_++;
    // Places repeat after eight trees: x runs from -30 to 26, then returns to -30. Eight is even,
    // so a place gets the same height again.
    if (GenerateTree({-30.0f + 8.0f * float(n % 8), 0, -20}, n % 2 == 0 ? 3 : 5) && voxelMapMgr) voxelMapMgr->Refresh();
}

void TestSpawnMap::VisitFields(Engine::FieldVisitor& v) {
    v.Field("voxelMapMgr", voxelMapMgr);
    v.Field("maincam", maincam);
}
