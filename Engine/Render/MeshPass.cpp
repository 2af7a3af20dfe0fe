/*
 * Draws meshes with one GL program, keeping the camera, GPU objects and work lists in a single
 * static State. BeginCamera comes first, because culling and the shader use the matrices and
 * planes it stores. DrawOpaque turns visible renderers into items, sorts them into runs that can
 * share an instanced call, copies their matrices and colours into one buffer and draws run by run.
 * DrawBlended takes one renderer at a time and sends single instances through a second buffer.
 * Both set up GPU objects on demand through EnsureGpu and draw nothing when that fails.
 */
#include "Engine/Render/MeshPass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <epoxy/gl.h>
#include <memory>

#include "Engine/Render/Graphics.h"
#include "Engine/Render/Light.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/Mesh.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/Render/Shader.h"
#include "Engine/Render/SpriteBatch.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"

namespace Engine {
namespace {
// Locations 0 to 3 come from the mesh's own vertex data; 4 to 8 are per instance and must match
// what PointInstances sets up. A mat4 attribute takes four locations, hence one vec4 per column.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;
uniform mat4 uViewProj;
uniform int uLit;
uniform int uVertexColor;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 vColor;
out vec2 vUv;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    gl_Position = uViewProj * (model * vec4(aPos, 1.0));
    vec4 albedo = iColor;
    if (uVertexColor != 0) albedo *= aColor;
    if (uLit != 0) {
        // The cofactor matrix turns normals right under any scale; its sign follows mirroring.
        vec3 c0 = model[0].xyz, c1 = model[1].xyz, c2 = model[2].xyz;
        mat3 cof = mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1));
        vec3 n = cof * aNormal * sign(dot(c0, cross(c1, c2)));
        float len = length(n);
        n = len > 0.0 ? n / len : n;
        albedo.rgb *= uAmbient + uLightColor * max(0.0, dot(n, uToLight));
    }
    vColor = albedo;
    vUv = aUv;
}
)";
const char* kFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

// Copied to the GPU byte for byte: the shader reads the matrix as sixteen floats from the start
// and the colour as four more, so a change here needs the same change in PointInstances.
struct Instance {
    glm::mat4 model;
    Color color;
};

// One sub-mesh of one visible renderer. The pointers are borrowed from the renderer and its
// materials, so an item is good only for the pass that built it.
struct Item {
    Mesh* mesh;
    int subMesh;
    uint64_t key;
    const Material* material;
    float distance;
    const glm::mat4* model;
    bool mirrored;
};

// A run of neighbouring entries in the sorted items. Its distance is that of its first entry,
// which the sort makes the nearest.
struct Group {
    size_t first, count;
    float distance;
};

// A point p is on the inner side when dot(n, p) + d is not negative.
struct Plane {
    glm::vec3 n;
    float d;
};

struct State {
    Shader shader;
    uint64_t generation = 0;
    int uViewProj = -1, uLit = -1, uVertexColor = -1, uToLight = -1, uLightColor = -1, uAmbient = -1, uTexture = -1;
    unsigned instanceBuffer = 0;
    size_t instanceCapacity = 0;
    unsigned singleBuffer = 0;  // one instance, for the blended draws between the sprites
    std::unique_ptr<Texture2D> white;
    glm::mat4 view{1.0f}, viewProj{1.0f};
    Plane planes[6];
    std::vector<Item> items;
    std::vector<Group> groups;
    std::vector<Instance> instances;
    std::shared_ptr<Material> fallback;
    int drawn = 0, culled = 0;
};
State& S() {
    static State s;
    return s;
}

bool EnsureGpu() {
    State& s = S();
    if (!Graphics::HasContext()) return false;
    // Buffer names mean nothing in another context, so a new generation makes the program and
    // buffers anew. The old names are zeroed below rather than deleted, as they could by then
    // belong to other buffers.
    if (s.shader.valid() && s.generation == Graphics::contextGeneration()) return true;
    s.instanceBuffer = s.singleBuffer = 0;
    s.instanceCapacity = 0;
    if (!s.shader.Build(kVertex, kFragment)) return false;
    s.uViewProj = s.shader.Uniform("uViewProj");
    s.uLit = s.shader.Uniform("uLit");
    s.uVertexColor = s.shader.Uniform("uVertexColor");
    s.uToLight = s.shader.Uniform("uToLight");
    s.uLightColor = s.shader.Uniform("uLightColor");
    s.uAmbient = s.shader.Uniform("uAmbient");
    s.uTexture = s.shader.Uniform("uTexture");
    glGenBuffers(1, &s.instanceBuffer);
    glGenBuffers(1, &s.singleBuffer);
    if (!s.white) {
        s.white = std::make_unique<Texture2D>(1, 1, FilterMode::Point);
        s.white->Fill(Color32(255, 255, 255, 255));
    }
    s.generation = Graphics::contextGeneration();
    return true;
}

void UploadInstances() {
    State& s = S();
    glBindBuffer(GL_ARRAY_BUFFER, s.instanceBuffer);
    const size_t bytes = s.instances.size() * sizeof(Instance);
    // A fresh store each frame (grown to the list's capacity), so the driver need not wait for
    // the last frame's draws before the new data goes in.
    s.instanceCapacity = std::max(s.instanceCapacity, s.instances.capacity());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.instanceCapacity * sizeof(Instance)), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), s.instances.data());
}

// Points the instance attributes of the bound vertex array at a run of instances.
void PointInstances(unsigned buffer, size_t first) {
    // glVertexAttribPointer records the buffer bound at that moment, so this bind must come first.
    // The run's start goes into the byte offset because the draw call has no base instance: with
    // an 80-byte Instance, first = 3 starts reading at byte 240.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    const size_t base = first * sizeof(Instance);
    for (int i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(4 + i);
        glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + sizeof(float) * 4 * i));
        // A divisor of 1 moves the attribute on once per instance; the default of 0 would step it
        // per vertex.
        glVertexAttribDivisor(4 + i, 1);
    }
    glEnableVertexAttribArray(8);
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(Instance, color)));
    glVertexAttribDivisor(8, 1);
}

void UseShader() {
    State& s = S();
    s.shader.Use();
    s.shader.SetMatrix(s.uViewProj, s.viewProj);
    s.shader.SetInt(s.uTexture, 0);
    const Color& amb = RenderSettings::ambientLight();
    glUniform3f(s.uAmbient, amb.r, amb.g, amb.b);
    const Light* light = Light::main();
    if (light) {
        // Forward is the way the light travels, while the shader's dot product needs the direction
        // from the surface back to the light.
        const glm::vec3 to = -light->transform()->forward();
        glUniform3f(s.uToLight, to.x, to.y, to.z);
        glUniform3f(s.uLightColor, light->color.r * light->intensity, light->color.g * light->intensity,
                    light->color.b * light->intensity);
    } else {
        // With no main light the colour is black, so the direction has no effect and lit surfaces
        // show ambient light alone.
        glUniform3f(s.uToLight, 0, 0, -1);
        glUniform3f(s.uLightColor, 0, 0, 0);
    }
}

// Material state for the next draws; returns the material now applied.
void ApplyMaterial(const Material& m) {
    State& s = S();
    s.shader.SetInt(s.uLit, m.lit() ? 1 : 0);
    s.shader.SetInt(s.uVertexColor, m.useVertexColor() ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    Texture2D* t = m.mainTexture() ? m.mainTexture().get() : s.white.get();
    // The fragment shader samples a texture in each case; white leaves the vertex colour
    // unchanged, so it serves for a material without a texture and for one that fails to bind.
    if (!t->Bind()) s.white->Bind();
}

void DrawRun(Mesh& mesh, int subMesh, unsigned buffer, size_t firstInstance, size_t count) {
    // Binding comes first because PointInstances writes into the bound vertex array, and because
    // Bind may upload a changed mesh, which the index type and offset below have to agree with.
    if (!mesh.Bind()) return;
    PointInstances(buffer, firstInstance);
    const auto indices = static_cast<GLsizei>(mesh.GetTriangles(subMesh).size());
    glDrawElementsInstanced(GL_TRIANGLES, indices, mesh.glIndexType(),
                            reinterpret_cast<void*>(mesh.subMeshOffsetBytes(subMesh)), static_cast<GLsizei>(count));
    Graphics::CountDrawCall();
}

bool Visible(const Bounds& b) {
    for (const Plane& p : S().planes) {
        // r is how far the box reaches along the plane's normal, so the test asks whether even its
        // innermost corner is outside. With n = (1,0,0), d = 5 and centre x = -7, an extent of 1
        // gives -1 and is culled, while an extent of 3 gives 1 and stays. A box outside the view
        // near a corner can still pass, which costs a draw but loses nothing visible.
        const float r = b.extents.x * std::fabs(p.n.x) + b.extents.y * std::fabs(p.n.y) + b.extents.z * std::fabs(p.n.z);
        if (glm::dot(p.n, b.center) + p.d + r < 0) return false;
    }
    return true;
}

const Material& MaterialFor(const std::vector<std::shared_ptr<Material>>& mats, int subMesh) {
    State& s = S();
    if (mats.empty()) {
        if (!s.fallback) s.fallback = std::make_shared<Material>(MaterialKind::Lit);
        return *s.fallback;
    }
    // The last material repeats: with two materials, sub-mesh 3 uses index 1. A null entry falls
    // through to the same lit fallback as an empty list.
    const auto& m = mats[static_cast<size_t>(std::min<int>(subMesh, static_cast<int>(mats.size()) - 1))];
    if (m) return *m;
    if (!s.fallback) s.fallback = std::make_shared<Material>(MaterialKind::Lit);
    return *s.fallback;
}

void SetOpaqueState() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);  // clockwise seen from outside in the left-handed world
    glCullFace(GL_BACK);
}
} // namespace

void MeshPass::BeginCamera(const glm::mat4& view, const glm::mat4& projection) {
    State& s = S();
    s.view = view;
    s.viewProj = projection * view;
    // The six planes of the view volume, pointing inwards (rows of the clip matrix).
    const glm::mat4& m = s.viewProj;
    // GLM stores columns first, so a row is gathered across the four columns. A point is inside
    // the left plane when -w <= x in clip space, which is w + row(0) >= 0; the other five follow
    // the same pattern.
    auto row = [&](int r) { return glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    const glm::vec4 w = row(3);
    const glm::vec4 rows[6] = {w + row(0), w - row(0), w + row(1), w - row(1), w + row(2), w - row(2)};
    for (int i = 0; i < 6; ++i) {
        // Dividing by the normal's length turns d into a world distance; a degenerate matrix with
        // a zero-length normal is left undivided.
        const float len = glm::length(glm::vec3(rows[i]));
        const glm::vec4 p = len > 0 ? rows[i] / len : rows[i];
        s.planes[i] = {glm::vec3(p), p.w};
    }
}

void MeshPass::DrawOpaque(const std::vector<Renderer*>& renderers) {
    State& s = S();
    s.drawn = s.culled = 0;
    s.items.clear();
    // The third row of the view matrix, enough to get a centre's view-space z without transforming
    // the whole point.
    const glm::vec3 viewZ(s.view[0][2], s.view[1][2], s.view[2][2]);
    const float viewZ0 = s.view[3][2];
    for (Renderer* r : renderers) {
        const MeshRenderer* mr = r->asMeshRenderer();
        if (!mr) continue;
        Mesh* mesh = mr->mesh();
        if (!mesh || mesh->vertexCount() == 0) continue;
        const Bounds b = mr->bounds();
        if (!Visible(b)) {
            ++s.culled;
            continue;
        }
        ++s.drawn;
        const float distance = glm::dot(viewZ, b.center) + viewZ0;
        // Points at the renderer's cached matrix instead of copying it, which keeps the items
        // small to sort; the copy is made once, when the instances are filled.
        const glm::mat4* model = &mr->localToWorld();
        for (int sub = 0; sub < mesh->subMeshCount(); ++sub) {
            const Material& mat = MaterialFor(mr->sharedMaterials(), sub);
            if (mat.blended() || mesh->GetTriangles(sub).empty()) continue;
            s.items.push_back({mesh, sub, mat.batchKey(), &mat, distance, model, mr->mirrored()});
        }
    }
    // The context is checked only after culling, so the drawn and culled counts are set even when
    // nothing can be rendered.
    if (s.items.empty() || !EnsureGpu()) return;
    // The first four keys bring together items that can share an instanced call; mirrored ones are
    // kept apart because winding is set per call. Distance comes last, so each run starts with its
    // nearest item. Pointer order is arbitrary but serves for grouping.
    std::sort(s.items.begin(), s.items.end(), [](const Item& a, const Item& b) {
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.subMesh != b.subMesh) return a.subMesh < b.subMesh;
        if (a.key != b.key) return a.key < b.key;
        if (a.mirrored != b.mirrored) return b.mirrored;
        return a.distance < b.distance;
    });
    s.groups.clear();
    for (size_t i = 0; i < s.items.size(); ++i) {
        const Item& it = s.items[i];
        const Item& prev = s.items[i == 0 ? 0 : i - 1];
        if (i == 0 || it.mesh != prev.mesh || it.subMesh != prev.subMesh || it.key != prev.key || it.mirrored != prev.mirrored) {
            s.groups.push_back({i, 0, it.distance});
        }
        ++s.groups.back().count;
    }
    // Nearest groups first, so the depth test throws away what they hide.
    std::sort(s.groups.begin(), s.groups.end(), [](const Group& a, const Group& b) { return a.distance < b.distance; });
    s.instances.clear();
    for (const Group& g : s.groups) {
        // Filled in the final group order, so the draw loop can walk the buffer with a running
        // offset: groups of 3 and 2 start at 0 and 3. The colour is taken per item, so materials
        // with equal batch keys may still differ in colour within one call.
        for (size_t i = g.first; i < g.first + g.count; ++i) s.instances.push_back({*s.items[i].model, s.items[i].material->color()});
    }
    SetOpaqueState();
    UseShader();
    UploadInstances();
    size_t at = 0;
    const Material* applied = nullptr;
    for (const Group& g : s.groups) {
        const Item& head = s.items[g.first];
        // Neighbouring groups with the same key skip the uniform and texture changes.
        if (!applied || applied->batchKey() != head.key) {
            ApplyMaterial(*head.material);
            applied = head.material;
        }
        // A mirroring matrix turns the winding over: the front faces are then counter-clockwise.
        glFrontFace(head.mirrored ? GL_CCW : GL_CW);
        DrawRun(*head.mesh, head.subMesh, s.instanceBuffer, at, g.count);
        at += g.count;
    }
    // The index buffer binding belongs to the vertex array, so unbinding it keeps later buffer
    // calls from altering the last mesh.
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CW);
}

void MeshPass::DrawBlended(const MeshRenderer& renderer, SpriteBatch& batch) {
    State& s = S();
    Mesh* mesh = renderer.mesh();
    if (!mesh || mesh->vertexCount() == 0) return;
    bool any = false;
    for (int sub = 0; sub < mesh->subMeshCount() && !any; ++sub) any = MaterialFor(renderer.sharedMaterials(), sub).blended();
    if (!any || !Visible(renderer.bounds()) || !EnsureGpu()) return;
    // Quads queued so far lie behind this mesh in the back-to-front order, so they must be drawn
    // before it and before the state changes below.
    batch.Flush();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Opaque surfaces still hide the mesh, but it writes no depth, so it cannot block blended
    // things drawn after it.
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
    glFrontFace(renderer.mirrored() ? GL_CCW : GL_CW);
    glCullFace(GL_BACK);
    UseShader();
    for (int sub = 0; sub < mesh->subMeshCount(); ++sub) {
        const Material& mat = MaterialFor(renderer.sharedMaterials(), sub);
        if (!mat.blended() || mesh->GetTriangles(sub).empty()) continue;
        const Instance one{renderer.localToWorld(), mat.color()};
        // Refilled for each sub-mesh, since each may have its own material colour.
        glBindBuffer(GL_ARRAY_BUFFER, s.singleBuffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof one, &one, GL_STREAM_DRAW);
        ApplyMaterial(mat);
        DrawRun(*mesh, sub, s.singleBuffer, 0, 1);
    }
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CW);
}

const char* MeshPass::vertexShaderSource() { return kVertex; }
const char* MeshPass::fragmentShaderSource() { return kFragment; }

int MeshPass::lastDrawn() { return S().drawn; }
int MeshPass::lastCulled() { return S().culled; }

void MeshPass::ReleaseGpu() {
    State& s = S();
    // Deletes only names made in the current context; after a context change the same numbers
    // could stand for someone else's buffers. Zeroing them afterwards makes a second call
    // harmless.
    if (s.instanceBuffer != 0 && Graphics::HasContext() && s.generation == Graphics::contextGeneration()) {
        glDeleteBuffers(1, &s.instanceBuffer);
        glDeleteBuffers(1, &s.singleBuffer);
    }
    s.instanceBuffer = s.singleBuffer = 0;
    s.instanceCapacity = 0;
    s.white.reset();
    s.generation = 0;
}

} // namespace Engine
