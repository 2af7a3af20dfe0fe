/*
 * Queues quads and triangles in CPU memory and sends them to GL in as few draw calls as their
 * order allows. Begin clears the queue and sets the blend and depth state, the draw methods
 * append, and a texture change, a full queue, a new matrix or End flushes. Draw order is kept, so
 * interleaved textures cost more calls than grouped ones. The queue holds bare texture pointers,
 * so a texture must outlive the flush that draws it.
 */
#include "Engine/Render/SpriteBatch.h"

#include <epoxy/gl.h>

#include "Engine/Render/Graphics.h"

namespace Engine {
namespace {
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";
// The texel is multiplied by the vertex colour, so the white texture yields the plain colour.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";
} // namespace

SpriteBatch::SpriteBatch() : white_(std::make_unique<Texture2D>(1, 1, FilterMode::Point)) {
    white_->Fill(Color32(255, 255, 255, 255));
    // Room for 1024 quads, at four vertices and six indices each, before the lists must grow.
    vertices_.reserve(4 * 1024);
    indices_.reserve(6 * 1024);
}

SpriteBatch::~SpriteBatch() {
    if (vao_ != 0 && Graphics::HasContext() && generation_ == Graphics::contextGeneration()) {
        glDeleteVertexArrays(1, &vao_);
        glDeleteBuffers(1, &vbo_);
        glDeleteBuffers(1, &ibo_);
    }
}

bool SpriteBatch::EnsureGpu() {
    if (!Graphics::HasContext()) return false;
    // Objects are reused while the context generation holds. After a change the old names are
    // dropped undeleted and the capacities go to zero, so the next flush allocates new storage.
    if (vao_ != 0 && generation_ == Graphics::contextGeneration()) return true;
    vao_ = vbo_ = ibo_ = 0;
    gpuVertexCapacity_ = gpuIndexCapacity_ = 0;
    // On failure vao_ stays 0, so the next Begin tries again.
    if (!shader_.Build(kVertex, kFragment)) return false;
    uViewProj_ = shader_.Uniform("uViewProj");
    uTexture_ = shader_.Uniform("uTexture");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    // The vertex array must be bound first, because it records the index buffer and the attribute
    // layout set below.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<void*>(offsetof(SpriteVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
    glEnableVertexAttribArray(2);
    // Normalised, so a colour byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SpriteVertex),
                          reinterpret_cast<void*>(offsetof(SpriteVertex, color)));
    glBindVertexArray(0);
    generation_ = Graphics::contextGeneration();
    return true;
}

bool SpriteBatch::Begin(const glm::mat4& viewProjection, bool depthTest) {
    drawCalls_ = 0;
    vertices_.clear();
    indices_.clear();
    current_ = nullptr;
    // Without a context the batch stays closed, and later draws are dropped rather than queued.
    open_ = EnsureGpu();
    viewProj_ = viewProjection;
    if (open_) {
        glEnable(GL_BLEND);
        // Alpha has its own factors so that coverage adds up in the target: 0.5 drawn over 0.5
        // gives 0.5 + 0.5 * 0.5 = 0.75, where the colour factors would give 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        if (depthTest) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
        // Mirrored sprites have reversed winding and would vanish with culling on.
        glDisable(GL_CULL_FACE);
    }
    return open_;
}

void SpriteBatch::SetViewProjection(const glm::mat4& viewProjection) {
    // Queued quads were meant for the old matrix, so they are drawn before it changes.
    Flush();
    viewProj_ = viewProjection;
}

void SpriteBatch::Switch(Texture2D* texture) {
    if (texture == nullptr) texture = white_.get();
    // The limit is 16384 * 4 = 65536 vertices, tested before the next shape is added. Triangles
    // count by their vertices too.
    if (texture != current_ || vertices_.size() >= static_cast<size_t>(kMaxQuadsPerCall) * 4) {
        Flush();
        current_ = texture;
    }
}

void SpriteBatch::DrawQuad(Texture2D* texture, const glm::vec3 corners[4], glm::vec2 uvMin, glm::vec2 uvMax,
                           Color32 color) {
    SpriteVertex v[4] = {
        {corners[0], {uvMin.x, uvMin.y}, color},
        {corners[1], {uvMax.x, uvMin.y}, color},
        {corners[2], {uvMax.x, uvMax.y}, color},
        {corners[3], {uvMin.x, uvMax.y}, color},
    };
    DrawQuad(texture, v);
}

void SpriteBatch::DrawQuad(Texture2D* texture, const SpriteVertex vertices[4]) {
    if (!open_) return;
    Switch(texture);
    // Taken after Switch, since a flush there empties the list and restarts the numbering at 0.
    const auto base = static_cast<uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + 4);
    // Two triangles share the diagonal from corner 0 to corner 2; a second quad, with base 4, gets
    // 4, 5, 6 and 4, 6, 7.
    const uint32_t idx[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    indices_.insert(indices_.end(), idx, idx + 6);
}

void SpriteBatch::DrawTriangle(Texture2D* texture, const SpriteVertex vertices[3]) {
    if (!open_) return;
    Switch(texture);
    const auto base = static_cast<uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + 3);
    const uint32_t idx[3] = {base, base + 1, base + 2};
    indices_.insert(indices_.end(), idx, idx + 3);
}

void SpriteBatch::Flush() {
    if (!open_ || indices_.empty() || current_ == nullptr) {
        vertices_.clear();
        indices_.clear();
        return;
    }
    shader_.Use();
    shader_.SetMatrix(uViewProj_, viewProj_);
    shader_.SetInt(uTexture_, 0);
    glActiveTexture(GL_TEXTURE0);
    current_->Bind();
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const size_t vbytes = vertices_.size() * sizeof(SpriteVertex);
    // Storage follows the vector's capacity, not its size, so small growth from frame to frame
    // does not reallocate it.
    if (vertices_.size() > gpuVertexCapacity_) {
        gpuVertexCapacity_ = vertices_.capacity();
        glBufferData(GL_ARRAY_BUFFER, gpuVertexCapacity_ * sizeof(SpriteVertex), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, vbytes, vertices_.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    if (indices_.size() > gpuIndexCapacity_) {
        gpuIndexCapacity_ = indices_.capacity();
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, gpuIndexCapacity_ * sizeof(uint32_t), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, indices_.size() * sizeof(uint32_t), indices_.data());
    // With an index buffer bound, the null pointer means offset 0 in that buffer.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    Graphics::CountDrawCall();
    ++drawCalls_;
    // Clearing keeps the vectors' memory for the next run.
    vertices_.clear();
    indices_.clear();
}

void SpriteBatch::End() {
    Flush();
    open_ = false;
    current_ = nullptr;
}

} // namespace Engine
