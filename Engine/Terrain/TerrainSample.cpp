/*
 * Fills a BlockTerrain with a two-layer ball at start and carves a smaller ball out of it when a
 * press of mouse button 0 hits something. Start has to find the terrain first, as Update does
 * nothing while terrain_ is null. Both change the blocks first and call Refresh once afterwards.
 */
#include "Engine/Terrain/TerrainSample.h"

#include <cmath>
#include <cstdio>

#include "Engine/Core/Debug.h"
#include "Engine/Input/Input.h"
#include "Engine/Physics3D/Physics.h"
#include "Engine/Render/Camera.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Terrain/BlockTerrain.h"

namespace Engine {

void TerrainSample::VisitFields(FieldVisitor& v) {
    v.Field("radius", radius);
    v.Field("shellThickness", shellThickness);
    v.Field("shellId", shellId);
    v.Field("innerId", innerId);
    v.Field("digRadius", digRadius);
}

void TerrainSample::Start() {
    terrain_ = gameObject()->GetComponent<BlockTerrain>();
    if (!terrain_) {
        Debug::LogError("TerrainSample: no BlockTerrain on '" + gameObject()->name() + "'");
        return;
    }
    terrain_->Clear();
    terrain_->FillSphere({0, 0, 0}, radius, static_cast<BlockId>(shellId));
    // Has to follow the larger fill, whose core it replaces: with radius 10 and shellThickness 2,
    // shellId is left only between 8 and 10 from the centre.
    terrain_->FillSphere({0, 0, 0}, radius - shellThickness, static_cast<BlockId>(innerId));
    terrain_->Refresh();
}

void TerrainSample::Update() {
    if (!terrain_ || !Input::GetMouseButtonDown(0)) return;
    Camera* cam = Camera::main();
    if (!cam) return;
    // Counted before the raycast, so a tap that misses still adds one.
    ++taps;
    lastTapHit = Physics::Raycast(cam->ScreenPointToRay(Input::mousePosition()), lastHit, cam->farClipPlane);
    if (!lastTapHit) {
        Debug::Log("TerrainSample: tap met nothing");
        return;
    }
    // The dig is centred in the block under the hit, in the terrain's own space.
    const glm::vec3 centre = transform()->InverseTransformPoint(lastHit.point - 0.5f * lastHit.normal);
    const glm::ivec3 c = BlockTerrain::CellAt(centre);
    // Cutting off the fraction loses no cell: for 4.5 n is 4, and an offset of 5 would fail the
    // distance test anyway.
    const int n = static_cast<int>(digRadius);
    for (int x = -n; x <= n; ++x)
        for (int y = -n; y <= n; ++y)
            for (int z = -n; z <= n; ++z)
                if (std::sqrt(float(x * x + y * y + z * z)) <= digRadius) terrain_->SetBlock(c.x + x, c.y + y, c.z + z, kNoBlock);
    terrain_->Refresh();
    char line[128];
    std::snprintf(line, sizeof line, "TerrainSample: dug at (%d, %d, %d)", c.x, c.y, c.z);
    Debug::Log(line);
}

} // namespace Engine
