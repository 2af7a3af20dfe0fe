/*
 * Generates the vertices, normals, texture coordinates and indices of six basic shapes. Each maker
 * fills a Builder, directly or through Lathe and Cap, and Build hands the arrays to a new Mesh.
 * Triangle sets the winding from the vertex normals, so makers may list corners in either
 * direction but must add vertices before using their indices. Get makes a shape at its first
 * request and then keeps it.
 */
#include "Engine/Render/BuiltinMeshes.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>
#include <vector>

#include "Engine/Render/Mesh.h"

namespace Engine {
namespace {
constexpr float kPi = std::numbers::pi_v<float>;

struct Builder {
    // v, n and uv run in parallel: one index names the same vertex in all three, which Add
    // maintains by pushing to each.
    std::vector<glm::vec3> v, n;
    std::vector<glm::vec2> uv;
    std::vector<uint32_t> idx;

    uint32_t Add(glm::vec3 p, glm::vec3 normal, glm::vec2 t) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(t);
        return static_cast<uint32_t>(v.size() - 1);
    }
    // A triangle turned to wind clockwise seen from the side its normals face; degenerate
    // ones (at a pole) are left out.
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const glm::vec3 face = glm::cross(v[b] - v[a], v[c] - v[a]);
        // The dot is the squared length of the cross product, so the cutoff drops triangles whose
        // doubled area is below 1e-6.
        if (glm::dot(face, face) < 1e-12f) return;
        if (glm::dot(face, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
        idx.insert(idx.end(), {a, b, c});
    }
    // The corners must follow the outline, as the split runs from a to c. Each half is checked on
    // its own, so where a quad collapses to a triangle at a pole, the other half survives.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // Moves the arrays out, so a Builder serves for one mesh.
    std::shared_ptr<Mesh> Build(const char* name) {
        auto m = std::make_shared<Mesh>();
        m->name = name;
        m->SetVertices(std::move(v));
        m->SetNormals(std::move(n));
        m->SetUVs(std::move(uv));
        m->SetTriangles(std::move(idx));
        return m;
    }
};

// A surface of revolution about y: profile points (radius, height, normal in the r-y plane).
struct ProfilePoint {
    float r, y, nr, ny;
};
// Needs at least two profile points, because the v coordinate divides by rows - 1.
void Lathe(Builder& b, const std::vector<ProfilePoint>& profile, int segments) {
    // Indices start after the vertices already in the builder, so several parts can share one
    // mesh.
    const auto first = static_cast<uint32_t>(b.v.size());
    const int rows = static_cast<int>(profile.size());
    for (int k = 0; k < rows; ++k) {
        // The last column repeats the first one's position but with u = 1, so the texture does not
        // run backwards across the seam. 24 segments make 25 vertices a row.
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const float c = std::cos(phi), sn = std::sin(phi);
            const ProfilePoint& p = profile[static_cast<size_t>(k)];
            b.Add({p.r * c, p.y, p.r * sn}, glm::normalize(glm::vec3(p.nr * c, p.ny, p.nr * sn)),
                  {static_cast<float>(s) / static_cast<float>(segments), static_cast<float>(k) / static_cast<float>(rows - 1)});
        }
    }
    const auto stride = static_cast<uint32_t>(segments + 1);
    for (int k = 0; k + 1 < rows; ++k) {
        for (int s = 0; s < segments; ++s) {
            const uint32_t a = first + static_cast<uint32_t>(k) * stride + static_cast<uint32_t>(s);
            // Adding stride moves to the same column in the next row. With stride 25, k = 1 and s
            // = 2, the corners are first + 27, 28, 53 and 52.
            b.Quad(a, a + 1, a + 1 + stride, a + stride);
        }
    }
}
// The rim gets vertices of its own instead of sharing the side's, since its normals point along y
// and the side's point outward; this keeps the edge sharp.
void Cap(Builder& b, float y, float ny, int segments) {
    const uint32_t centre = b.Add({0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
    const auto first = static_cast<uint32_t>(b.v.size());
    for (int s = 0; s <= segments; ++s) {
        const float phi = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        b.Add({0.5f * std::cos(phi), y, 0.5f * std::sin(phi)}, {0, ny, 0},
              {0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)});
    }
    // The same order serves both caps; Triangle turns it where ny calls for it.
    for (int s = 0; s < segments; ++s) b.Triangle(centre, first + static_cast<uint32_t>(s), first + static_cast<uint32_t>(s) + 1);
}
std::vector<ProfilePoint> Hemisphere(float centreY, bool top, int rings) {
    std::vector<ProfilePoint> out;
    for (int k = 0; k <= rings; ++k) {
        // From the pole down to the equator (top) or from the equator down to the pole.
        const float t = static_cast<float>(k) / static_cast<float>(rings);
        // theta is measured from +y: 0 to pi/2 for the top half, pi/2 to pi for the bottom, so
        // both lists run downward.
        const float theta = top ? t * kPi / 2 : kPi / 2 + t * kPi / 2;
        out.push_back({0.5f * std::sin(theta), centreY + 0.5f * std::cos(theta), std::sin(theta), std::cos(theta)});
    }
    return out;
}
} // namespace

std::shared_ptr<Mesh> BuiltinMeshes::MakeCube() {
    Builder b;
    struct Face {
        glm::vec3 normal, up;
    };
    // The fixed face order: front (-z), back, top, bottom, left, right.
    const Face faces[6] = {{{0, 0, -1}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}},  {{0, 1, 0}, {0, 0, 1}},
                           {{0, -1, 0}, {0, 0, -1}}, {{-1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}}};
    for (const Face& f : faces) {
        // Seen from outside (looking along -normal), right = up x forward in the left-handed world.
        const glm::vec3 right = glm::cross(f.up, -f.normal);
        const glm::vec3 c = f.normal * 0.5f, u = right * 0.5f, w = f.up * 0.5f;
        // Four new vertices per face, 24 in all, because a corner shared by three faces needs
        // three normals.
        const uint32_t bl = b.Add(c - u - w, f.normal, {0, 0});
        const uint32_t tl = b.Add(c - u + w, f.normal, {0, 1});
        const uint32_t tr = b.Add(c + u + w, f.normal, {1, 1});
        const uint32_t br = b.Add(c + u - w, f.normal, {1, 0});
        b.Quad(bl, tl, tr, br);
    }
    return b.Build("Cube");
}

std::shared_ptr<Mesh> BuiltinMeshes::MakeSphere() {
    Builder b;
    std::vector<ProfilePoint> profile;
    const int rings = 16;
    // The first and last rows have a radius of practically 0, and Triangle drops the slivers that
    // result there.
    for (int k = 0; k <= rings; ++k) {
        const float theta = kPi * static_cast<float>(k) / rings;
        profile.push_back({0.5f * std::sin(theta), 0.5f * std::cos(theta), std::sin(theta), std::cos(theta)});
    }
    Lathe(b, profile, 24);
    return b.Build("Sphere");
}

std::shared_ptr<Mesh> BuiltinMeshes::MakeCylinder() {
    Builder b;
    // Two rows with the same outward normal shade the wall as round, with no slope along y.
    Lathe(b, {{0.5f, 1, 1, 0}, {0.5f, -1, 1, 0}}, 24);
    Cap(b, 1, 1, 24);
    Cap(b, -1, -1, 24);
    return b.Build("Cylinder");
}

std::shared_ptr<Mesh> BuiltinMeshes::MakeCapsule() {
    Builder b;
    std::vector<ProfilePoint> profile = Hemisphere(0.5f, true, 8);
    // Both equator rows are kept, at y = 0.5 and y = -0.5, and Lathe joins them into the straight
    // wall.
    for (const ProfilePoint& p : Hemisphere(-0.5f, false, 8)) profile.push_back(p);
    Lathe(b, profile, 24);
    return b.Build("Capsule");
}

std::shared_ptr<Mesh> BuiltinMeshes::MakeQuad() {
    Builder b;
    const glm::vec3 n(0, 0, -1);
    // The Add calls may be evaluated in any order; that changes the vertex numbering but not the
    // quad, as each index stays with its corner.
    b.Quad(b.Add({-0.5f, -0.5f, 0}, n, {0, 0}), b.Add({-0.5f, 0.5f, 0}, n, {0, 1}), b.Add({0.5f, 0.5f, 0}, n, {1, 1}),
           b.Add({0.5f, -0.5f, 0}, n, {1, 0}));
    return b.Build("Quad");
}

std::shared_ptr<Mesh> BuiltinMeshes::MakePlane() {
    Builder b;
    const int cells = 10;
    // 10 cells need 11 vertices a side, running from -5 to 5.
    for (int z = 0; z <= cells; ++z) {
        for (int x = 0; x <= cells; ++x) {
            b.Add({static_cast<float>(x) - 5, 0, static_cast<float>(z) - 5}, {0, 1, 0},
                  {static_cast<float>(x) / cells, static_cast<float>(z) / cells});
        }
    }
    for (int z = 0; z < cells; ++z) {
        for (int x = 0; x < cells; ++x) {
            const auto a = static_cast<uint32_t>(z * (cells + 1) + x);
            // A row holds cells + 1 = 11 vertices, so for z = 2 and x = 3 the corners are 25, 26,
            // 37 and 36.
            b.Quad(a, a + 1, a + 2 + cells, a + 1 + cells);
        }
    }
    return b.Build("Plane");
}

std::shared_ptr<Mesh> BuiltinMeshes::Get(std::string_view path) {
    struct Entry {
        const char* path;
        std::shared_ptr<Mesh> (*make)();
        std::shared_ptr<Mesh> made;
    };
    static Entry entries[] = {{"Builtin/Cube", &MakeCube, nullptr},         {"Builtin/Sphere", &MakeSphere, nullptr},
                              {"Builtin/Cylinder", &MakeCylinder, nullptr}, {"Builtin/Capsule", &MakeCapsule, nullptr},
                              {"Builtin/Quad", &MakeQuad, nullptr},         {"Builtin/Plane", &MakePlane, nullptr}};
    for (Entry& e : entries) {
        if (path == e.path) {
            // Callers of Get share this one mesh, so a change to it shows everywhere; the Make
            // functions return a fresh one.
            if (!e.made) e.made = e.make();
            return e.made;
        }
    }
    return nullptr;
}

} // namespace Engine
