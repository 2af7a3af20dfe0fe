/*
 * Holds geometry as separate per-vertex arrays and one index list per sub-mesh, and uploads it as
 * one interleaved vertex buffer and one index buffer. The setters keep each optional array either
 * empty or as long as the vertices, and the indices within range, so vertices have to be set
 * before the data that refers to them. Edits call Changed, and Bind uploads again when version_
 * differs from the version last uploaded.
 */
#include "Engine/Render/Mesh.h"

#include <cstddef>
#include <cstring>
#include <epoxy/gl.h>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "Engine/Core/Debug.h"
#include "Engine/Render/BuiltinMeshes.h"
#include "Engine/Render/Graphics.h"

namespace Engine {
namespace {
// One vertex as the GPU reads it. Bind describes these fields as attributes 0 to 3, so a change of
// a field's type or size needs the matching attribute call changed too.
struct GpuVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    Color32 color;
};
} // namespace

Mesh::~Mesh() { ReleaseGpu(); }

void Mesh::ReleaseGpu() {
    // GL names mean something only in the context that made them. Without the generation test this
    // could delete a newer context's objects that happen to have the same numbers.
    if (vao_ != 0 && Graphics::HasContext() && generation_ == Graphics::contextGeneration()) {
        glDeleteVertexArrays(1, &vao_);
        glDeleteBuffers(1, &vbo_);
        glDeleteBuffers(1, &ibo_);
    }
    vao_ = vbo_ = ibo_ = 0;
}

void Mesh::SetVertices(std::vector<glm::vec3> v) {
    vertices_ = std::move(v);
    // Optional arrays survive only if the count still matches, so moving the points of a mesh
    // keeps its colours and uvs. Kept normals are the old ones until they are set or recalculated.
    if (normals_.size() != vertices_.size()) normals_.clear();
    if (colors_.size() != vertices_.size()) colors_.clear();
    if (uv_.size() != vertices_.size()) uv_.clear();
    // Triangles that point past the new vertices would draw garbage: they go.
    for (auto& sub : subMeshes_) {
        // One index out of range empties the whole sub-mesh, not just its triangle; the sub-mesh
        // itself stays, so the numbering of the others holds.
        for (uint32_t i : sub) {
            if (i >= vertices_.size()) {
                sub.clear();
                break;
            }
        }
    }
    RecalculateBounds();
    Changed();
}

namespace {
template <class T>
bool PerVertex(std::vector<T>& field, std::vector<T> values, size_t vertices, const char* what) {
    // An empty array is accepted and removes the field. On a mismatch the old values stay.
    if (!values.empty() && values.size() != vertices) {
        Debug::LogError(std::string("Mesh: ") + what + " count does not match the vertex count");
        return false;
    }
    field = std::move(values);
    return true;
}
} // namespace

bool Mesh::SetNormals(std::vector<glm::vec3> n) {
    const bool ok = PerVertex(normals_, std::move(n), vertices_.size(), "normal");
    Changed();
    return ok;
}
bool Mesh::SetColors(std::vector<Color32> c) {
    const bool ok = PerVertex(colors_, std::move(c), vertices_.size(), "colour");
    Changed();
    return ok;
}
bool Mesh::SetUVs(std::vector<glm::vec2> uv) {
    const bool ok = PerVertex(uv_, std::move(uv), vertices_.size(), "uv");
    Changed();
    return ok;
}

void Mesh::SetSubMeshCount(int count) {
    // There is at least one sub-mesh, even for a count of 0 or less. Shrinking drops the triangles
    // of the sub-meshes cut off, and added ones start empty.
    subMeshes_.resize(static_cast<size_t>(std::max(count, 1)));
    Changed();
}

const std::vector<uint32_t>& Mesh::GetTriangles(int subMesh) const {
    // A shared empty list lets an index out of range return a valid reference.
    static const std::vector<uint32_t> none;
    if (subMesh < 0 || subMesh >= subMeshCount()) return none;
    return subMeshes_[static_cast<size_t>(subMesh)];
}

std::vector<uint32_t> Mesh::triangles() const {
    std::vector<uint32_t> all;
    all.reserve(static_cast<size_t>(indexCount()));
    for (const auto& s : subMeshes_) all.insert(all.end(), s.begin(), s.end());
    return all;
}

int Mesh::indexCount() const {
    size_t n = 0;
    for (const auto& s : subMeshes_) n += s.size();
    return static_cast<int>(n);
}

bool Mesh::SetTriangles(std::vector<uint32_t> indices, int subMesh) {
    if (subMesh < 0) {
        Debug::LogError("Mesh: negative sub-mesh index");
        return false;
    }
    // All checks come before the first change, so a rejected call leaves the triangles as they
    // were.
    if (indices.size() % 3 != 0) {
        Debug::LogError("Mesh: the index count is not a multiple of 3");
        return false;
    }
    for (uint32_t i : indices) {
        if (i >= vertices_.size()) {
            Debug::LogError("Mesh: index " + std::to_string(i) + " is past the " + std::to_string(vertices_.size()) +
                            " vertices");
            return false;
        }
    }
    // Setting sub-mesh 3 of a mesh that has one makes four, with 1 and 2 empty.
    if (subMesh >= subMeshCount()) subMeshes_.resize(static_cast<size_t>(subMesh) + 1);
    subMeshes_[static_cast<size_t>(subMesh)] = std::move(indices);
    Changed();
    return true;
}

void Mesh::RecalculateBounds() {
    Changed();
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starting from the first vertex rather than zero keeps the origin out of the box of a mesh
    // that lies away from it.
    glm::vec3 mn = vertices_[0], mx = vertices_[0];
    for (const glm::vec3& v : vertices_) {
        mn = glm::min(mn, v);
        mx = glm::max(mx, v);
    }
    bounds_.SetMinMax(mn, mx);
}

void Mesh::RecalculateNormals() {
    // Summed in double: the cross product of large float coordinates overflows a float, and
    // the normal would come out NaN.
    std::vector<glm::dvec3> sum(vertices_.size(), glm::dvec3(0));
    for (const auto& s : subMeshes_) {
        for (size_t t = 0; t + 2 < s.size(); t += 3) {
            const glm::dvec3 a(vertices_[s[t]]), b(vertices_[s[t + 1]]), c(vertices_[s[t + 2]]);
            // Clockwise seen from outside in the left-handed world: this cross points out.
            const glm::dvec3 face = glm::cross(b - a, c - a);
            // Added without normalising: the length of the cross product is twice the triangle's
            // area, so large faces weigh more in a shared vertex's normal.
            sum[s[t]] += face;
            sum[s[t + 1]] += face;
            sum[s[t + 2]] += face;
        }
    }
    std::vector<glm::vec3> n(vertices_.size());
    for (size_t i = 0; i < sum.size(); ++i) {
        const double len = glm::length(sum[i]);
        // Vertices used by no triangle, or whose faces have no area or cancel out, have no
        // direction to normalise and get straight up.
        n[i] = len > 0 ? glm::vec3(sum[i] / len) : glm::vec3(0, 1, 0);
    }
    normals_ = std::move(n);
    Changed();
}

void Mesh::CombineMeshes(std::span<const CombineInstance> parts, bool mergeSubMeshes, bool useMatrices) {
    // The first pass finds which optional arrays any part has; if one part has colours, the result
    // needs them for every vertex. The result is built in local vectors and moved in at the end,
    // so this mesh may itself be one of the parts.
    size_t vertexTotal = 0;
    bool anyNormals = false, anyColors = false, anyUv = false;
    for (const auto& p : parts) {
        if (!p.mesh) continue;
        vertexTotal += p.mesh->vertices_.size();
        anyNormals |= !p.mesh->normals_.empty();
        anyColors |= !p.mesh->colors_.empty();
        anyUv |= !p.mesh->uv_.empty();
    }
    std::vector<glm::vec3> v, n;
    std::vector<Color32> c;
    std::vector<glm::vec2> uv;
    std::vector<std::vector<uint32_t>> subs(mergeSubMeshes ? 1 : 0);
    v.reserve(vertexTotal);
    if (anyNormals) n.reserve(vertexTotal);
    if (anyColors) c.reserve(vertexTotal);
    if (anyUv) uv.reserve(vertexTotal);
    for (const auto& p : parts) {
        if (!p.mesh) continue;
        const Mesh& m = *p.mesh;
        // Indices shift by the vertices already written: after a part with 4 vertices, index 2 of
        // the next part becomes 6.
        const auto base = static_cast<uint32_t>(v.size());
        const glm::mat4 xf = useMatrices ? p.transform : glm::mat4(1.0f);
        // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2, 1,
        // 1) the normal (1, 1, 0) turns into (0.5, 1, 0) before it is normalised.
        const glm::mat3 nxf = glm::transpose(glm::inverse(glm::mat3(xf)));
        // All vertices of the part are copied though only one of its sub-meshes is taken, so
        // listing two sub-meshes of one mesh stores its vertices twice.
        for (const glm::vec3& pos : m.vertices_) v.push_back(glm::vec3(xf * glm::vec4(pos, 1.0f)));
        if (anyNormals) {
            for (size_t i = 0; i < m.vertices_.size(); ++i) {
                // Parts without normals get straight up as filler, which keeps the array as long
                // as the vertices; colours and uvs below are filled with white and zero in the
                // same way.
                const glm::vec3 src = i < m.normals_.size() ? nxf * m.normals_[i] : glm::vec3(0, 1, 0);
                const float len = glm::length(src);
                n.push_back(len > 0 ? src / len : glm::vec3(0, 1, 0));
            }
        }
        if (anyColors) {
            for (size_t i = 0; i < m.vertices_.size(); ++i) c.push_back(i < m.colors_.size() ? m.colors_[i] : Color32(255, 255, 255, 255));
        }
        if (anyUv) {
            for (size_t i = 0; i < m.vertices_.size(); ++i) uv.push_back(i < m.uv_.size() ? m.uv_[i] : glm::vec2(0));
        }
        if (!mergeSubMeshes) subs.emplace_back();
        std::vector<uint32_t>& out = subs.back();
        const auto& tris = m.GetTriangles(p.subMeshIndex);
        // A mirroring matrix turns the winding inside out: swap two corners to keep it.
        const bool mirrored = glm::determinant(glm::mat3(xf)) < 0;
        // For a mirrored part the triangle 0, 1, 2 is written as 0, 2, 1.
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
            out.push_back(base + tris[t]);
            out.push_back(base + tris[mirrored ? t + 2 : t + 1]);
            out.push_back(base + tris[mirrored ? t + 1 : t + 2]);
        }
    }
    vertices_ = std::move(v);
    normals_ = std::move(n);
    colors_ = std::move(c);
    uv_ = std::move(uv);
    // Without merging, a list with no usable part leaves no sub-mesh, and a mesh keeps at least
    // one.
    if (subs.empty()) subs.emplace_back();
    subMeshes_ = std::move(subs);
    RecalculateBounds();
    Changed();
}

void Mesh::Optimize() {
    // Frees only spare capacity. The contents are the same, so Changed is not called and no new
    // upload follows.
    vertices_.shrink_to_fit();
    normals_.shrink_to_fit();
    colors_.shrink_to_fit();
    uv_.shrink_to_fit();
    for (auto& s : subMeshes_) s.shrink_to_fit();
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    colors_.clear();
    uv_.clear();
    subMeshes_.assign(1, {});
    bounds_ = Bounds();
    Changed();
}

std::shared_ptr<Mesh> Mesh::Clone() const {
    // The GL names are not copied, as two meshes owning the same buffers would both delete them;
    // the clone makes its own when first bound.
    auto m = std::make_shared<Mesh>();
    m->name = name;
    m->vertices_ = vertices_;
    m->normals_ = normals_;
    m->colors_ = colors_;
    m->uv_ = uv_;
    m->subMeshes_ = subMeshes_;
    m->bounds_ = bounds_;
    return m;
}

std::shared_ptr<Mesh> Mesh::Builtin(std::string_view path) { return BuiltinMeshes::Get(path); }

bool Mesh::Bind() {
    if (!Graphics::HasContext() || vertices_.empty()) return false;
    if (vao_ != 0 && generation_ != Graphics::contextGeneration()) {
        vao_ = vbo_ = ibo_ = 0;  // names of an earlier context: gone with it
    }
    if (vao_ == 0) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ibo_);
        generation_ = Graphics::contextGeneration();
        gpuVersion_ = 0;
        // The vertex array records the attribute layout and the index buffer binding, so later
        // calls only need to bind it again.
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        const auto stride = static_cast<GLsizei>(sizeof(GpuVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, uv)));
        glEnableVertexAttribArray(3);
        // GL_TRUE scales the colour bytes to 0..1, so 255 reaches the shader as 1.0.
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, color)));
    } else {
        glBindVertexArray(vao_);
    }
    if (gpuVersion_ != version_) {
        std::vector<GpuVertex> gv(vertices_.size());
        for (size_t i = 0; i < gv.size(); ++i) {
            gv[i].position = vertices_[i];
            // Missing fields get neutral values: no normal, uv (0, 0), and white, which leaves a
            // multiplied colour unchanged.
            gv[i].normal = i < normals_.size() ? normals_[i] : glm::vec3(0);
            gv[i].uv = i < uv_.size() ? uv_[i] : glm::vec2(0);
            gv[i].color = i < colors_.size() ? colors_[i] : Color32(255, 255, 255, 255);
        }
        // Unlike the index buffer, the GL_ARRAY_BUFFER binding is not part of the vertex array, so
        // it is bound again before each upload.
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(gv.size() * sizeof(GpuVertex)), gv.data(), GL_STATIC_DRAW);
        gpuFormat_ = indexFormat();
        gpuOffsets_.clear();
        const size_t width = gpuFormat_ == IndexFormat::UInt16 ? 2 : 4;
        std::vector<uint8_t> bytes(static_cast<size_t>(indexCount()) * width);
        size_t at = 0;
        for (const auto& s : subMeshes_) {
            // Stored in bytes, as draw calls want it: after a sub-mesh of 6 indices the next
            // starts at 12 with 16-bit indices and at 24 with 32-bit ones.
            gpuOffsets_.push_back(at * width);
            for (uint32_t i : s) {
                if (gpuFormat_ == IndexFormat::UInt16) {
                    const auto narrow = static_cast<uint16_t>(i);
                    std::memcpy(bytes.data() + at * 2, &narrow, 2);
                } else {
                    std::memcpy(bytes.data() + at * 4, &i, 4);
                }
                ++at;
            }
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes.size()), bytes.data(), GL_STATIC_DRAW);
        gpuVersion_ = version_;
    }
    return true;
}

size_t Mesh::subMeshOffsetBytes(int subMesh) const {
    // These offsets come from the last upload, so Bind has to run first. An unknown sub-mesh gives
    // 0.
    return subMesh >= 0 && static_cast<size_t>(subMesh) < gpuOffsets_.size() ? gpuOffsets_[static_cast<size_t>(subMesh)] : 0;
}

// Uses the format of the uploaded indices, not the one the current data would get, so it matches
// what the buffer holds.
unsigned Mesh::glIndexType() const { return gpuFormat_ == IndexFormat::UInt16 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT; }

} // namespace Engine
