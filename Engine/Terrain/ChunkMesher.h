#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Engine/Render/Color.h"
#include "Engine/Terrain/BlockGrid.h"
#include "Engine/Terrain/BlockLook.h"

namespace Engine {

class Mesh;

// One chunk's cells with a one-cell rim of its neighbours' border cells, copied on the main
// thread so that a worker can mesh it while the grid changes. Rim edges and corners stay empty:
// only face neighbours decide whether a face shows.
struct ChunkSnapshot {
    glm::ivec3 key{0};
    int size = 16;
    std::vector<BlockId> cells; // (size + 2)^3, x fastest

    int Index(int x, int y, int z) const { return (x + 1) + (size + 2) * ((y + 1) + (size + 2) * (z + 1)); }
    BlockId At(int x, int y, int z) const { return cells[static_cast<size_t>(Index(x, y, z))]; }
    static ChunkSnapshot Take(const BlockGrid& grid, glm::ivec3 key);
};

struct TerrainLooks {
    std::vector<BlockLook> looks; // by id
    int atlasColumns = 1;         // tiles per row and per column of the atlas
};

// The built surface of one chunk in chunk space: four vertices per visible face, two triangles
// each. The same positions and indices are the collider's triangles; every triangle is wound so
// that (v1 - v0) x (v2 - v0) points out of the solid (clockwise seen from outside, as the
// renderer's front faces).
struct ChunkMeshData {
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<Color32> colors;
    std::vector<glm::vec2> uv;
    std::vector<uint32_t> indices;
    int faceCount() const { return static_cast<int>(indices.size() / 6); }
    bool empty() const { return indices.empty(); }
    // A drawable copy (null when empty).
    std::shared_ptr<Mesh> ToMesh(std::string name) const;
};

// Builds the culled-face surface: a face of a solid cell only toward an empty cell. Ids without
// a look get kFallbackLook. Safe to call on any thread.
class ChunkMesher {
public:
    static ChunkMeshData Build(const ChunkSnapshot& snapshot, const TerrainLooks& looks);
};

} // namespace Engine
