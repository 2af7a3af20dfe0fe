#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Engine/Render/Bounds.h"
#include "Engine/Render/Color.h"

namespace Engine {

enum class IndexFormat { UInt16, UInt32 };

class Mesh;

// One part of a combine: a mesh, which of its sub-meshes, and the matrix that carries it.
struct CombineInstance {
    std::shared_ptr<const Mesh> mesh;
    int subMeshIndex = 0;
    glm::mat4 transform{1.0f};
};

// Triangles with per-vertex positions, normals, colours and texture coordinates, split into
// sub-meshes (one material each). Front faces wind clockwise seen from outside, as the
// left-handed world looks at them. Indices are kept 32-bit; the GPU copy uses 16-bit indices
// up to 65,535 vertices and 32-bit past that, so large combines never wrap.
class Mesh {
public:
    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::string name;

    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    const std::vector<glm::vec3>& normals() const { return normals_; }
    const std::vector<Color32>& colors() const { return colors_; }
    const std::vector<glm::vec2>& uv() const { return uv_; }
    // Replaces the positions; normals, colours or uv of another length are dropped.
    void SetVertices(std::vector<glm::vec3> v);
    // False (nothing changed) unless the list is empty or one per vertex.
    bool SetNormals(std::vector<glm::vec3> n);
    bool SetColors(std::vector<Color32> c);
    bool SetUVs(std::vector<glm::vec2> uv);

    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    void SetSubMeshCount(int count);
    const std::vector<uint32_t>& GetTriangles(int subMesh) const;
    // All sub-meshes' indices, in sub-mesh order.
    std::vector<uint32_t> triangles() const;
    // False (nothing changed) when the count is not a multiple of 3 or an index has no vertex.
    bool SetTriangles(std::vector<uint32_t> indices, int subMesh = 0);
    int indexCount() const;
    IndexFormat indexFormat() const { return vertices_.size() > 65535 ? IndexFormat::UInt32 : IndexFormat::UInt16; }

    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();
    // Each vertex gets the area-weighted sum of the normals of the triangles that use it.
    void RecalculateNormals();
    // Puts the parts together (matrices applied when useMatrices), into one sub-mesh when
    // mergeSubMeshes, else one sub-mesh per part. Replaces this mesh's contents.
    void CombineMeshes(std::span<const CombineInstance> parts, bool mergeSubMeshes = true, bool useMatrices = true);
    // Trims spare capacity; vertex and index order stay as they are, so per-vertex data set
    // by position (a colour per cube) keeps its meaning.
    void Optimize();
    void Clear();
    // A new mesh with the same contents (no GPU copy yet).
    std::shared_ptr<Mesh> Clone() const;

    // "Builtin/Cube" (24 vertices, 4 per face in the order -z, +z, +y, -y, -x, +x), "Builtin/Sphere",
    // "Builtin/Cylinder", "Builtin/Capsule", "Builtin/Quad" (facing -z) and "Builtin/Plane"
    // (10 x 10 units facing +y); shared and made once. Null for another name.
    static std::shared_ptr<Mesh> Builtin(std::string_view path);
    static bool IsBuiltinPath(std::string_view path) { return path.starts_with("Builtin/"); }

    // GPU side: binds the vertex array, uploading first when the mesh changed. False without a
    // context or with nothing to draw.
    bool Bind();
    // Byte offset and count of a sub-mesh's indices in the bound index buffer.
    size_t subMeshOffsetBytes(int subMesh) const;
    unsigned glIndexType() const;
    uint64_t version() const { return version_; }

private:
    void Changed() { ++version_; }
    void ReleaseGpu();

    std::vector<glm::vec3> vertices_;
    std::vector<glm::vec3> normals_;
    std::vector<Color32> colors_;
    std::vector<glm::vec2> uv_;
    std::vector<std::vector<uint32_t>> subMeshes_{1};
    Bounds bounds_;
    uint64_t version_ = 1;

    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    uint64_t generation_ = 0, gpuVersion_ = 0;
    IndexFormat gpuFormat_ = IndexFormat::UInt16;
    std::vector<size_t> gpuOffsets_;
};

} // namespace Engine
