#include "Engine/Render/FrameRenderer.h"

#include <algorithm>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <vector>

#include "Engine/Platform/Screen.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Graphics.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Render/SpriteBatch.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"

namespace Engine {
namespace {
struct State {
    std::unique_ptr<SpriteBatch> batch;
    std::vector<Camera*> cameras;
    struct Item {
        Renderer* renderer;
        float distance;
    };
    std::vector<Item> items;
    Event<SpriteBatch&> overlay;
    int lastDrawCalls = 0;
};
State& S() {
    static State s;
    return s;
}
} // namespace

Event<SpriteBatch&>& FrameRenderer::onOverlay() { return S().overlay; }

SpriteBatch& FrameRenderer::batch() {
    if (!S().batch) S().batch = std::make_unique<SpriteBatch>();
    return *S().batch;
}

int FrameRenderer::lastDrawCalls() { return S().lastDrawCalls; }

void FrameRenderer::ReleaseGpu() { S().batch.reset(); }

void FrameRenderer::Render() {
    if (!Graphics::HasContext()) return;
    State& s = S();
    const int before = Graphics::drawCalls();
    SpriteBatch& b = batch();
    const int sw = Screen::width(), sh = Screen::height();
    glViewport(0, 0, sw, sh);
    glDisable(GL_SCISSOR_TEST);
    s.cameras.assign(Camera::allCameras().begin(), Camera::allCameras().end());
    std::stable_sort(s.cameras.begin(), s.cameras.end(), [](Camera* a, Camera* c) { return a->depth < c->depth; });
    if (s.cameras.empty()) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    for (Camera* cam : s.cameras) {
        const Rect pr = cam->pixelRect();
        glViewport(static_cast<int>(pr.x), static_cast<int>(pr.y), static_cast<int>(pr.width),
                   static_cast<int>(pr.height));
        if (cam->clearFlags == CameraClearFlags::SolidColor) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<int>(pr.x), static_cast<int>(pr.y), static_cast<int>(pr.width),
                      static_cast<int>(pr.height));
            const Color& c = cam->backgroundColor;
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glDisable(GL_SCISSOR_TEST);
        }
        const glm::mat4 view = cam->worldToCameraMatrix();
        s.items.clear();
        for (Renderer* r : Renderer::all()) {
            GameObject* go = r->gameObject();
            if (!r->isActiveAndEnabled() || !(cam->cullingMask & (1u << (go->layer() & 31)))) continue;
            const glm::vec3 p = glm::vec3(view * glm::vec4(r->transform()->position(), 1.0f));
            s.items.push_back({r, p.z});
        }
        std::sort(s.items.begin(), s.items.end(), [](const State::Item& a, const State::Item& c) {
            if (a.renderer->sortingLayer != c.renderer->sortingLayer) return a.renderer->sortingLayer < c.renderer->sortingLayer;
            if (a.renderer->sortingOrder != c.renderer->sortingOrder) return a.renderer->sortingOrder < c.renderer->sortingOrder;
            if (a.distance != c.distance) return a.distance > c.distance;
            return a.renderer->enableSerial() < c.renderer->enableSerial();
        });
        if (!b.Begin(cam->projectionMatrix() * view)) break;
        for (const auto& it : s.items) it.renderer->Draw(b);
        b.End();
    }
    glViewport(0, 0, sw, sh);
    if (s.overlay.HasHandlers()) {
        const glm::mat4 pixels = glm::orthoLH_NO(0.0f, static_cast<float>(sw), 0.0f, static_cast<float>(sh), -100000.0f, 100000.0f);
        if (b.Begin(pixels)) {
            s.overlay.Invoke(b);
            b.End();
        }
    }
    s.lastDrawCalls = Graphics::drawCalls() - before;
}

} // namespace Engine
