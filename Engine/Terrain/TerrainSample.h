#pragma once
#include "Engine/Physics3D/RaycastHit.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Terrain/BlockGrid.h"

namespace Engine {

class BlockTerrain;

// The block-terrain sample scene: a ball of `radius` with a shell of `shellId` over `innerId`
// on the terrain of this object; a tap digs a ball of `digRadius` where the main camera's ray
// through the pointer meets the surface.
class TerrainSample final : public Behaviour {
public:
    int radius = 10;
    int shellThickness = 2;
    int shellId = 0;
    int innerId = 1;
    float digRadius = 4;

    int taps = 0;
    bool lastTapHit = false;
    RaycastHit lastHit;

    void Start() override;
    void Update() override;
    void VisitFields(FieldVisitor& v) override;

private:
    BlockTerrain* terrain_ = nullptr;
};

} // namespace Engine
