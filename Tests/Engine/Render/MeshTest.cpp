/*
 * Checks mesh and bounds arithmetic on the CPU alone, with no GL context: winding, normals,
 * combining, index width and the refusal of bad data. Most tests start from the built-in cube,
 * whose 24 vertices come in a fixed face order, so expected indices and normals can be worked out
 * by hand. That cube is shared and handed out as const, so a test that edits it clones it first.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/geometric.hpp>

#include "Engine/Render/Bounds.h"
#include "Engine/Render/Mesh.h"

using namespace Engine;

namespace {
// Every triangle, clockwise seen from outside, has its cross product along its normals.
void ExpectOutwardWinding(const Mesh& m) {
    const auto& v = m.vertices();
    const auto& n = m.normals();
    for (int s = 0; s < m.subMeshCount(); ++s) {
        const auto& idx = m.GetTriangles(s);
        for (size_t t = 0; t < idx.size(); t += 3) {
            // Indices are read in threes. Swapping two corners would turn this vector round and
            // make the dot product below negative.
            const glm::vec3 face = glm::cross(v[idx[t + 1]] - v[idx[t]], v[idx[t + 2]] - v[idx[t]]);
            // Summing the three normals suits curved shapes too, where they differ from corner to
            // corner. A triangle without area gives 0 and fails as well.
            ASSERT_GT(glm::dot(face, n[idx[t]] + n[idx[t + 1]] + n[idx[t + 2]]), 0) << "triangle " << t / 3;
        }
    }
}
std::shared_ptr<const Mesh> Cube() { return Mesh::Builtin("Builtin/Cube"); }

void ExpectVec(const glm::vec3& got, const glm::vec3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.z, want.z, 1e-5f);
}
} // namespace

TEST(Mesh, BuiltinShapesAreClosedAndWindOutward) {
    struct Case {
        const char* path;
        int vertices;  // -1: not fixed
        glm::vec3 size;
    };
    // Sizes are full extents, not halves. The flat shapes have 0 along one axis.
    const Case cases[] = {{"Builtin/Cube", 24, {1, 1, 1}},    {"Builtin/Sphere", -1, {1, 1, 1}},
                          {"Builtin/Cylinder", -1, {1, 2, 1}}, {"Builtin/Capsule", -1, {1, 2, 1}},
                          {"Builtin/Quad", 4, {1, 1, 0}},      {"Builtin/Plane", 121, {10, 0, 10}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto m = Mesh::Builtin(c.path);
        ASSERT_TRUE(m);
        if (c.vertices >= 0) {
            EXPECT_EQ(m->vertexCount(), c.vertices);
        }
        EXPECT_EQ(m->indexCount() % 3, 0);
        ExpectVec(m->bounds().size(), c.size);
        ExpectVec(m->bounds().center, {0, 0, 0});
        ExpectOutwardWinding(*m);
    }
    EXPECT_EQ(Mesh::Builtin("Builtin/Teapot"), nullptr);
    EXPECT_EQ(Mesh::Builtin("Builtin/Cube"), Mesh::Builtin("Builtin/Cube"));  // shared
}

TEST(Mesh, CubeHas24VerticesAndRecalculatedNormalsMatchItsOwn) {
    auto cube = Cube()->Clone();
    EXPECT_EQ(cube->vertexCount(), 24);
    EXPECT_EQ(cube->indexCount(), 36);
    // The fixed face order: -z, +z, +y, -y, -x, +x, four vertices each.
    const glm::vec3 faces[6] = {{0, 0, -1}, {0, 0, 1}, {0, 1, 0}, {0, -1, 0}, {-1, 0, 0}, {1, 0, 0}};
    // Integer division picks the face: vertices 0 to 3 give face 0, and 20 to 23 give face 5.
    for (int i = 0; i < 24; ++i) ExpectVec(cube->normals()[static_cast<size_t>(i)], faces[i / 4]);
    // A copy, not a reference, because the next call rewrites the mesh's normals.
    const std::vector<glm::vec3> before = cube->normals();
    // This reproduces the flat normals because no vertex belongs to two faces; with shared corners
    // the result would be averaged across the edges.
    cube->RecalculateNormals();
    for (size_t i = 0; i < before.size(); ++i) ExpectVec(cube->normals()[i], before[i]);
}

TEST(Mesh, CombiningTwoCubesKeepsEveryVertexAndGrowsTheBounds) {
    const CombineInstance parts[] = {{Cube(), 0, glm::mat4(1.0f)},
                                     {Cube(), 0, glm::translate(glm::mat4(1.0f), glm::vec3(2, 0, 0))}};
    Mesh m;
    m.CombineMeshes(parts);
    EXPECT_EQ(m.vertexCount(), 48);
    EXPECT_EQ(m.indexCount(), 72);
    EXPECT_EQ(m.subMeshCount(), 1);
    // The second cube is centred at x = 2 and so reaches from 1.5 to 2.5.
    ExpectVec(m.bounds().min(), {-0.5f, -0.5f, -0.5f});
    ExpectVec(m.bounds().max(), {2.5f, 0.5f, 0.5f});
    // The second cube's triangles point at its own vertices.
    EXPECT_EQ(m.GetTriangles(0)[36], Cube()->GetTriangles(0)[0] + 24);
    Mesh split;
    // With false, each part keeps a sub-mesh of its own instead of being merged into one.
    split.CombineMeshes(parts, false);
    EXPECT_EQ(split.subMeshCount(), 2);
    EXPECT_EQ(split.GetTriangles(1).size(), 36u);
}

TEST(Mesh, CombinedNormalsFollowRotationAndMirroring) {
    // The first cube fills vertices 0 to 23 and the second 24 to 47, so 24 + 20 below starts the
    // second cube's +x face and 24 + 8 its +y face. Scaling x by -1 mirrors the cube, which
    // reverses its winding unless the combine swaps the corners back.
    const CombineInstance parts[] = {
        {Cube(), 0, glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0, 1, 0))},
        {Cube(), 0, glm::scale(glm::mat4(1.0f), glm::vec3(-1, 3, 1))}};
    Mesh m;
    m.CombineMeshes(parts);
    // The -z face turned a quarter about y faces -x (glm's turn, x towards -z); mirrored in x, the +x face faces -x.
    ExpectVec(m.normals()[0], glm::normalize(glm::vec3(glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0, 1, 0)) * glm::vec4(0, 0, -1, 0))));
    ExpectVec(m.normals()[24 + 20], {-1, 0, 0});
    ExpectVec(m.normals()[24 + 8], {0, 1, 0});  // scaled, still unit length
    ExpectOutwardWinding(m);  // the mirrored cube is not turned inside out
}

TEST(Mesh, PastSixtyFiveThousandVerticesIndicesAre32Bit) {
    // 2,917 cubes of 24 vertices make 70,008, more than the 65,536 that 16 bits can address. The
    // last cube's indices are shifted by 2,916 * 24 = 69,984.
    std::vector<CombineInstance> parts(2917, {Cube(), 0, glm::mat4(1.0f)});
    Mesh m;
    m.CombineMeshes(parts);
    EXPECT_EQ(m.vertexCount(), 70008);
    EXPECT_EQ(m.indexFormat(), IndexFormat::UInt32);
    EXPECT_EQ(m.GetTriangles(0).back(), 70008u - 24u + Cube()->GetTriangles(0).back());
    Mesh small;
    // 2,730 cubes make 65,520 vertices and still fit 16 bits; one more would make 65,544.
    small.CombineMeshes(std::span(parts).first(2730));
    EXPECT_EQ(small.vertexCount(), 65520);
    EXPECT_EQ(small.indexFormat(), IndexFormat::UInt16);
}

TEST(Mesh, BadDataIsRefusedAndChangesNothing) {
    auto m = Cube()->Clone();
    const auto before = m->GetTriangles(0);
    // Three refusals: a count that is not a multiple of three, an index one past the last vertex
    // (23), and a negative sub-mesh.
    EXPECT_FALSE(m->SetTriangles({0, 1}));
    EXPECT_FALSE(m->SetTriangles({0, 1, 24}));
    EXPECT_FALSE(m->SetTriangles({0, 1, 2}, -1));
    EXPECT_EQ(m->GetTriangles(0), before);
    EXPECT_FALSE(m->SetNormals(std::vector<glm::vec3>(3)));
    EXPECT_EQ(m->normals().size(), 24u);
    // Fewer vertices: triangles that would point past them go, per-vertex data of the old length too.
    m->SetVertices(std::vector<glm::vec3>(4));
    // The sub-mesh loses its whole list, not just the triangles that pointed past the fourth
    // vertex.
    EXPECT_TRUE(m->GetTriangles(0).empty());
    EXPECT_TRUE(m->normals().empty());
}

TEST(Bounds, EncapsulateAndTransform) {
    // A box of zero size still counts as a point, so the union reaches x = 10.
    Bounds b({10, 0, 0}, glm::vec3(0));
    b.Encapsulate(Bounds({0, 0, 0}, {1, 1, 1}));
    ExpectVec(b.min(), {-0.5f, -0.5f, -0.5f});
    ExpectVec(b.max(), {10, 0.5f, 0.5f});
    // The matrix turns first and moves second. A quarter turn about z makes the 2 by 1 box 1 by 2,
    // which then covers x from -0.5 to 0.5 and y from 4 to 6.
    const Bounds turned = Bounds({0, 0, 0}, {2, 1, 1}).Transformed(
        glm::translate(glm::mat4(1.0f), glm::vec3(0, 5, 0)) * glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0, 0, 1)));
    ExpectVec(turned.center, {0, 5, 0});
    ExpectVec(turned.size(), {1, 2, 1});
    // This small box spans y from 5.85 to 5.95, inside the turned one; the next starts at x =
    // 0.55, just beyond its side.
    EXPECT_TRUE(turned.Intersects(Bounds({0, 5.9f, 0}, {0.1f, 0.1f, 0.1f})));
    EXPECT_FALSE(turned.Intersects(Bounds({0.6f, 5, 0}, {0.1f, 0.1f, 0.1f})));
}

// Coordinates near the float limit: a float cross product and mx - mn would overflow and
// leave NaN normals and an infinite box.
TEST(Mesh, CoordinatesNearTheFloatLimitKeepFiniteNormalsAndBounds) {
    // It fits in a float, whose limit is about 3.4e38, but the full width of 6e38 does not. The
    // half-width does, so extents can hold it.
    const float big = 3e38f;
    Mesh m;
    m.SetVertices({{-big, 0, 0}, {big, big, 0}, {big, -big, 0}});
    ASSERT_TRUE(m.SetTriangles({0, 1, 2}));
    m.RecalculateNormals();
    for (const glm::vec3& n : m.normals()) ExpectVec(n, {0, 0, -1});
    EXPECT_FLOAT_EQ(m.bounds().extents.x, big);
    EXPECT_FLOAT_EQ(m.bounds().extents.y, big);
    EXPECT_FLOAT_EQ(m.bounds().center.x, 0.0f);
    EXPECT_EQ(m.bounds().max(), glm::vec3(big, big, 0));
}
