/*
 * Fills the ground with layered boxes, writes a map's cells over them and removes blocks in a
 * squashed ball. LayRecipe has to come before ApplyMap, or its boxes would overwrite the map.
 * Carve limits itself to chunks that hold blocks, works out the z run for each x and y, and
 * removes the cells in one call; CarveRagged tests each offset and removes blocks singly, as its
 * rim depends on random draws. Both use CarveLimit and Within, so their outlines agree apart from
 * the rim.
 */
#include "MainGame/Scripts/CitySmash/CityGround.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <glm/geometric.hpp>

#include "Engine/Core/Debug.h"
#include "Engine/Terrain/BlockTerrain.h"

namespace CitySmash {

namespace {

// The cells that may hold blocks: the box of the grid's chunks.
struct CellBox {
    // Starting inside out lets the first solid chunk set both corners, and leaves lo above hi when
    // there is none.
    glm::ivec3 lo{INT_MAX}, hi{INT_MIN};
    bool empty() const { return lo.x > hi.x; }
};

CellBox SolidBox(const Engine::BlockTerrain& ground) {
    CellBox box;
    const int size = ground.grid().size();
    for (const auto& [key, chunk] : ground.grid().chunks()) {
        if (chunk.solidCount == 0) continue;
        // A chunk's key times the size is its lowest cell: with a size of 16, key -1 covers cells
        // -16 to -1.
        box.lo = glm::min(box.lo, key * size);
        box.hi = glm::max(box.hi, key * size + (size - 1));
    }
    return box;
}

// The offsets d in [from, to] whose cell floor(p + d) may lie in [lo, hi] (one cell of margin
// for rounding).
void ClipOffsets(float p, int lo, int hi, int& from, int& to) {
    // For p 2.5 and cells 0 to 15 this gives -4 to 14, where -2 to 13 would do. The sums are in
    // double and clamped before the cast, so a far-off p cannot overflow an int.
    const double a = std::floor(double(lo) - double(p)) - 1, b = std::ceil(double(hi) - double(p)) + 1;
    if (a > from) from = a > INT_MAX ? INT_MAX : int(a);
    if (b < to) to = b < INT_MIN ? INT_MIN : int(b);
}

bool Within(int dx, int dy, int dz, float limit) {
    return glm::length(glm::vec3(float(dx), float(dy), float(dz))) <= limit;
}

} // namespace

void CityGround::LayRecipe(Engine::BlockTerrain& ground, MapCityType mapType) {
    if (mapType != MapCityType::City && mapType != MapCityType::Farm) return;
    if (mapType == MapCityType::Farm) Engine::Debug::Log("enterfame");
    // Each box reaches up to y -1 (-20 + 19, -8 + 7, -3 + 2, -1 + 0) and the next overwrites its
    // upper part, so the order of the four calls makes the layers.
    ground.FillBox({0, -20, 0}, 120, 19, 180, kRockId);
    ground.FillBox({0, -8, 0}, 120, 7, 180, kSoilId);
    ground.FillBox({0, -3, 0}, 120, 2, 180, kClayId);
    ground.FillBox({0, -1, 0}, 120, 0, 180, mapType == MapCityType::City ? kConcreteId : kSoilId);
}

void CityGround::ApplyMap(Engine::BlockTerrain& ground, const GenerateMap::MapGroundData& data) {
    for (const auto& b : data.dataMaps) ground.SetBlock(b.x, b.y, b.z, b.id);
}

float CityGround::CarveLimit(float r, float compress, int dy) {
    const float rc = r * compress;
    // 0 / 0 when r × compress is 0: no squashing then.
    const float t = rc > 0 ? std::clamp(std::fabs(float(dy)) / rc, 0.0f, 1.0f) : 0.0f;
    // The limit shrinks from r at the middle to r × compress at the top. With r 4 and compress
    // 0.5, dy 1 gives 3 and dy 2 gives 2, just enough for the cell straight above; at dy 3 it is
    // still 2, so nothing passes.
    return r * (1 + (compress - 1) * t);
}

int CityGround::Carve(Engine::BlockTerrain& ground, glm::vec3 p, float r, float compress,
                      std::vector<glm::ivec3>& scratch) {
    // Written as !(r > 0) so that NaN is turned away too.
    if (!(r > 0) || !(compress > 0) || !std::isfinite(r) || !std::isfinite(compress)) return 0;
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return 0;
    const CellBox box = SolidBox(ground);
    if (box.empty()) return 0;
    // Offsets run from -trunc(r) to floor(r), which are the same for r > 0; only those whose
    // cells can hold blocks are visited.
    const double whole = std::floor(double(r));
    // Half of INT_MAX leaves room to negate n and to add 1 to an offset.
    const int n = whole > INT_MAX / 2 ? INT_MAX / 2 : int(whole);
    int x0 = -n, x1 = n, y0 = -n, y1 = n, z0 = -n, z1 = n;
    ClipOffsets(p.x, box.lo.x, box.hi.x, x0, x1);
    ClipOffsets(p.y, box.lo.y, box.hi.y, y0, y1);
    ClipOffsets(p.z, box.lo.z, box.hi.z, z0, z1);
    scratch.clear();
    for (int dx = x0; dx <= x1; ++dx) {
        const int cx = int(std::floor(p.x + float(dx)));
        for (int dy = y0; dy <= y1; ++dy) {
            // Heights above -19 lie in row -19 or higher, so the bottom rock row at -20 stays and
            // no carving opens a hole through the ground.
            if (!(p.y + float(dy) > kCarveFloor)) continue;
            const float limit = CarveLimit(r, compress, dy);
            // The widest |dz| that passes: from the closed form, then settled by the test itself.
            const double rest = double(limit) * limit - double(dx) * dx - double(dy) * dy;
            // One unit of slack: a value just below 0 may be rounding, and the exact test then
            // decides.
            if (rest < -1) continue;
            int k = rest > 0 ? int(std::min(std::sqrt(rest), double(n))) : 0;
            while (k < n && Within(dx, dy, k + 1, limit)) ++k;
            while (k >= 0 && !Within(dx, dy, k, limit)) --k;
            if (k < 0) continue;
            const int cy = int(std::floor(p.y + float(dy)));
            // The run is symmetric about 0 until it is cut to the cells that can hold blocks: k 3
            // with z0 -1 and z1 5 gives -1 to 3. If the two do not meet, from exceeds to and
            // nothing is added.
            const int from = std::max(-k, z0), to = std::min(k, z1);
            for (int dz = from; dz <= to; ++dz) scratch.push_back({cx, cy, int(std::floor(p.z + float(dz)))});
        }
    }
    return ground.RemoveBlocks(scratch);
}

int CityGround::CarveRagged(Engine::BlockTerrain& ground, glm::vec3 p, float r, float compress,
                            Engine::RandomSource& random) {
    if (!(r > 0) || !(compress > 0) || !std::isfinite(r) || !std::isfinite(compress)) return 0;
    if (r > 4096) return 0;  // far beyond any ground; the offset loops would not end
    const int n = int(r);
    int removed = 0;
    for (int dx = -n; dx <= n; ++dx)
        for (int dy = -n; dy <= n; ++dy) {
            if (!(p.y + float(dy) > kCarveFloor)) continue;
            const float limit = CarveLimit(r, compress, dy);
            for (int dz = -n; dz <= n; ++dz) {
                if (!Within(dx, dy, dz, limit)) continue;
                const float flat = glm::length(glm::vec2(float(dx), float(dz)));
                // Angle between (dx, dz) and (0, 1): 0 .. 180 degrees.
                const float angle = flat > 0 ? glm::degrees(std::acos(std::clamp(float(dz) / flat, -1.0f, 1.0f))) : 0;
                // For dx 3 and dz 4 the angle is about 36.9 degrees, so sector 1. With r 6 the
                // flat distance 5 is beyond 3.9, and the block goes only on a draw below 60. The
                // angle ignores the sign of dx, so both sides share the same sectors.
                const int sector = int(std::floor(angle / 20));
                if (sector % 2 == 1 && !(flat < 0.65f * r) && !(random.Range(0, 100) < 60)) continue;
                const glm::vec3 at = p + glm::vec3(float(dx), float(dy), float(dz));
                // Counted before the removal, while the block can still be seen; cells already
                // empty do not count.
                if (ground.GetBlockAtPos(at)) ++removed;
                ground.RemoveBlockAtPos(at);
            }
        }
    return removed;
}

} // namespace CitySmash
