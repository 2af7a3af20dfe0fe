/*
 * Copies a chunk with its neighbours' border cells, then turns the copy into a surface of visible
 * faces. Take reads the grid; Build needs only the snapshot and the looks, so it can run while the
 * grid is being edited. ToMesh copies the result into a drawable mesh and leaves the arrays for
 * the collider.
 */
#include "Engine/Terrain/ChunkMesher.h"

#include <algorithm>

#include "Engine/Render/Mesh.h"

namespace Engine {

ChunkSnapshot ChunkSnapshot::Take(const BlockGrid& grid, glm::ivec3 key) {
    ChunkSnapshot s;
    s.key = key;
    s.size = grid.size();
    const int n = s.size, p = n + 2;
    // Starting out empty means that a missing chunk or neighbour needs no further work: its cells
    // read as air.
    s.cells.assign(static_cast<size_t>(p) * p * p, kNoBlock);
    if (const BlockGrid::Chunk* c = grid.Find(key)) {
        for (int z = 0; z < n; ++z)
            for (int y = 0; y < n; ++y) {
                // x runs fastest in both layouts, so a whole row is copied at once; only the row
                // starts differ, because of the rim.
                const BlockId* row = &c->cells[static_cast<size_t>(grid.Index({0, y, z}))];
                std::copy(row, row + n, &s.cells[static_cast<size_t>(s.Index(0, y, z))]);
            }
    }
    // The face rims: one layer of each face neighbour.
    for (int axis = 0; axis < 3; ++axis) {
        for (int side : {-1, 1}) {
            glm::ivec3 nk = key;
            nk[axis] += side;
            const BlockGrid::Chunk* nc = grid.Find(nk);
            if (!nc) continue;
            // With n = 16, the lower neighbour's layer 15 lands at -1 and the upper neighbour's
            // layer 0 at 16.
            const int inNeighbour = side < 0 ? n - 1 : 0, inSnapshot = side < 0 ? -1 : n;
            const int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    glm::ivec3 from, to;
                    from[axis] = inNeighbour;
                    to[axis] = inSnapshot;
                    from[a1] = to[a1] = i;
                    from[a2] = to[a2] = j;
                    s.cells[static_cast<size_t>(s.Index(to.x, to.y, to.z))] =
                        nc->cells[static_cast<size_t>(grid.Index(from))];
                }
        }
    }
    return s;
}

namespace {
struct FaceDir {
    glm::ivec3 normal;
    glm::ivec3 up; // the tile's up direction on this face
};
// -z, +z, +y, -y, -x, +x, as the built-in cube.
constexpr FaceDir kFaces[6] = {{{0, 0, -1}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}},  {{0, 1, 0}, {0, 0, 1}},
                               {{0, -1, 0}, {0, 0, -1}}, {{-1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}}};

glm::vec3 Cross(glm::vec3 a, glm::vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
} // namespace

ChunkMeshData ChunkMesher::Build(const ChunkSnapshot& s, const TerrainLooks& looks) {
    ChunkMeshData m;
    const int n = s.size;
    // Keeps a column count of 0 or less from reaching the divisions below.
    const int columns = std::max(1, looks.atlasColumns);
    const float tileSize = 1.0f / static_cast<float>(columns);
    for (int z = 0; z < n; ++z)
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const BlockId id = s.At(x, y, z);
                if (id < 0) continue;
                const BlockLook& look =
                    static_cast<size_t>(id) < looks.looks.size() ? looks.looks[static_cast<size_t>(id)] : kFallbackLook;
                const Color32 colour = look.color.ToColor32();
                glm::vec2 uv0(0), uv1(1);
                if (look.tile >= 0) {
                    // With 4 columns, tile 6 is column 2 of row 1, so uv0 is (0.5, 0.25) and uv1
                    // is (0.75, 0.5).
                    uv0 = glm::vec2(static_cast<float>(look.tile % columns), static_cast<float>(look.tile / columns)) * tileSize;
                    uv1 = uv0 + glm::vec2(tileSize);
                }
                const glm::vec3 centre(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, static_cast<float>(z) + 0.5f);
                for (const FaceDir& f : kFaces) {
                    // At the chunk's border this reads the rim, so no face is made between two
                    // solid cells of adjoining chunks.
                    if (s.At(x + f.normal.x, y + f.normal.y, z + f.normal.z) >= 0) continue;
                    const glm::vec3 normal(f.normal), up(f.up);
                    // Seen from outside (looking along -normal), right = up x forward.
                    const glm::vec3 right = Cross(up, -normal);
                    // The corners go lower left, upper left, upper right, lower right, and the uv
                    // list below must keep that order. The -z face of cell (0, 0, 0) gives (0, 0,
                    // 0), (0, 1, 0), (1, 1, 0), (1, 0, 0).
                    const glm::vec3 c = centre + normal * 0.5f, u = right * 0.5f, w = up * 0.5f;
                    // Taken before the insert, so it is the index of this face's first corner: the
                    // second face has base 4 and indices 4, 5, 6, 4, 6, 7.
                    const auto base = static_cast<uint32_t>(m.vertices.size());
                    m.vertices.insert(m.vertices.end(), {c - u - w, c - u + w, c + u + w, c + u - w});
                    m.normals.insert(m.normals.end(), 4, normal);
                    m.colors.insert(m.colors.end(), 4, colour);
                    m.uv.insert(m.uv.end(), {uv0, {uv0.x, uv1.y}, uv1, {uv1.x, uv0.y}});
                    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
                }
            }
    return m;
}

std::shared_ptr<Mesh> ChunkMeshData::ToMesh(std::string name) const {
    if (empty()) return nullptr;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::move(name);
    mesh->SetVertices(vertices);
    mesh->SetNormals(normals);
    mesh->SetColors(colors);
    mesh->SetUVs(uv);
    mesh->SetTriangles(indices);
    mesh->RecalculateBounds();
    return mesh;
}

} // namespace Engine
