#pragma once
// Set-up shared by the drawing benchmarks: an offscreen context of the bench's size and the
// sprite vertex layout of the raw reference loops.
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "Engine/Platform/Backend.h"
#include "Engine/Render/SpriteBatch.h"

namespace BenchGl {

// False when the machine gives no offscreen GL context.
inline bool OpenOffscreen(std::unique_ptr<Engine::Backend>& backend, int width, int height) {
    backend = Engine::Backend::Create(Engine::BackendKind::Offscreen);
    Engine::WindowSettings s;
    s.width = width;
    s.height = height;
    return backend->Init(s);
}

// Position, uv and colour of `SpriteVertex` on attributes 0, 1 and 2 of the bound VAO.
inline void SpriteVertexLayout() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Engine::SpriteVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Engine::SpriteVertex), reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Engine::SpriteVertex), reinterpret_cast<void*>(20));
}

// A VAO with a sprite-vertex buffer of `vertexCount` vertices (filled from `vertices` when given,
// else left for streaming) and the index buffer `indices`, laid out by SpriteVertexLayout.
inline void SpriteQuadBuffers(GLuint& vao, GLuint& vbo, GLuint& ibo, size_t vertexCount,
                              const Engine::SpriteVertex* vertices, GLenum usage,
                              const std::vector<uint32_t>& indices) {
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount * sizeof(Engine::SpriteVertex)), vertices, usage);
    glGenBuffers(1, &ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    SpriteVertexLayout();
    glBindVertexArray(0);
}

} // namespace BenchGl
