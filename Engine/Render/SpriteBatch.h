#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Engine/Render/Color.h"
#include "Engine/Render/Shader.h"
#include "Engine/Render/Texture2D.h"

namespace Engine {

struct SpriteVertex {
    glm::vec3 position;
    glm::vec2 uv;
    Color32 color;
};

// Collects textured, coloured quads and draws runs of one texture in one call. Buffers are sized
// once (they grow only when a frame needs more), so a steady frame allocates nothing.
class SpriteBatch {
public:
    static constexpr int kMaxQuadsPerCall = 16384;

    SpriteBatch();
    ~SpriteBatch();
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    // Needs a GL context; false (nothing drawn later) without one. With depthTest the quads
    // are hidden behind what the opaque pass drew (they never write depth themselves).
    bool Begin(const glm::mat4& viewProjection, bool depthTest = false);
    // Corners in order: bottom-left, bottom-right, top-right, top-left. A null texture draws white.
    void DrawQuad(Texture2D* texture, const glm::vec3 corners[4], glm::vec2 uvMin, glm::vec2 uvMax, Color32 color);
    void DrawQuad(Texture2D* texture, const SpriteVertex vertices[4]);
    void DrawTriangle(Texture2D* texture, const SpriteVertex vertices[3]);
    void End();
    // Draws what is queued and keeps the batch open (for a change of matrix or state).
    void Flush();
    void SetViewProjection(const glm::mat4& viewProjection);

    // A 1x1 white texture for untextured shapes.
    Texture2D* whiteTexture() { return white_.get(); }
    int drawCallsThisBatch() const { return drawCalls_; }

private:
    bool EnsureGpu();
    void Switch(Texture2D* texture);

    Shader shader_;
    int uViewProj_ = -1, uTexture_ = -1;
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    uint64_t generation_ = 0;
    std::vector<SpriteVertex> vertices_;
    std::vector<uint32_t> indices_;
    size_t gpuVertexCapacity_ = 0, gpuIndexCapacity_ = 0;
    Texture2D* current_ = nullptr;
    std::unique_ptr<Texture2D> white_;
    glm::mat4 viewProj_{1.0f};
    bool open_ = false;
    int drawCalls_ = 0;
};

} // namespace Engine
