/*
 * Renders the cameras in depth order and then the overlays, with all state in one static State.
 * For each camera it clears, sorts the visible renderers into lists, lets MeshPass draw the opaque
 * meshes, and sends the rest through the shared SpriteBatch. The opaque pass comes first so that
 * its depth is in place when the blended items are drawn.
 */
#include "Engine/Render/FrameRenderer.h"

#include <algorithm>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <vector>

#include "Engine/Platform/Screen.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Graphics.h"
#include "Engine/Render/MeshPass.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/RenderTexture.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Render/SpriteBatch.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"

namespace Engine {
namespace {
// The vectors are refilled for each camera or frame but stay allocated, so a steady scene needs no
// new memory for them.
struct State {
    std::unique_ptr<SpriteBatch> batch;
    std::vector<Camera*> cameras;
    struct Item {
        Renderer* renderer;
        float distance;
    };
    std::vector<Item> items;
    std::vector<Renderer*> meshes;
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
    // Made on first use, and again if drawing goes on after ReleaseGpu.
    if (!S().batch) S().batch = std::make_unique<SpriteBatch>();
    return *S().batch;
}

int FrameRenderer::lastDrawCalls() { return S().lastDrawCalls; }

void FrameRenderer::ReleaseGpu() {
    S().batch.reset();
    MeshPass::ReleaseGpu();
}

void FrameRenderer::Render() {
    if (!Graphics::HasContext()) return;
    State& s = S();
    // The counter is not reset here, so the frame's share is the difference taken at the end.
    const int before = Graphics::drawCalls();
    SpriteBatch& b = batch();
    const int sw = Screen::width(), sh = Screen::height();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, sw, sh);
    glDisable(GL_SCISSOR_TEST);
    // glClear leaves depth alone while the depth mask is off, and earlier drawing may have left it
    // off.
    glDepthMask(GL_TRUE);
    // Sorting a copy leaves the camera list itself in order; the stable sort keeps that order for
    // cameras of equal depth.
    s.cameras.assign(Camera::allCameras().begin(), Camera::allCameras().end());
    std::stable_sort(s.cameras.begin(), s.cameras.end(), [](Camera* a, Camera* c) { return a->depth < c->depth; });
    if (s.cameras.empty()) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (Camera* cam : s.cameras) {
        // A camera with a target texture draws there; RenderTexture::active never redirects drawing.
        RenderTexture* target = cam->targetTexture.get();
        if (target && !target->BindFramebuffer()) continue;
        if (!target) glBindFramebuffer(GL_FRAMEBUFFER, 0);
        const Rect pr = cam->pixelRect();
        const int px = static_cast<int>(pr.x), py = static_cast<int>(pr.y);
        const int pw = static_cast<int>(pr.width), ph = static_cast<int>(pr.height);
        glViewport(px, py, pw, ph);
        if (cam->clearFlags != CameraClearFlags::Nothing) {
            // glClear ignores the viewport, so the scissor confines it to this camera's rectangle.
            glEnable(GL_SCISSOR_TEST);
            glScissor(px, py, pw, ph);
            glDepthMask(GL_TRUE);
            GLbitfield bits = GL_DEPTH_BUFFER_BIT;
            if (cam->clearFlags == CameraClearFlags::SolidColor) {
                const Color& c = cam->backgroundColor;
                glClearColor(c.r, c.g, c.b, c.a);
                bits |= GL_COLOR_BUFFER_BIT;
            }
            glClear(bits);
            glDisable(GL_SCISSOR_TEST);
        }
        const glm::mat4 view = cam->worldToCameraMatrix();
        const glm::mat4 projection = cam->projectionMatrix();
        s.items.clear();
        s.meshes.clear();
        for (Renderer* r : Renderer::all()) {
            GameObject* go = r->gameObject();
            // The layer is cut to 0..31 because a shift by 32 or more is undefined. Layer 5 tests
            // the mask bit of value 32.
            if (!r->isActiveAndEnabled() || !(cam->cullingMask & (1u << (go->layer() & 31)))) continue;
            if (MeshRenderer* mr = r->asMeshRenderer()) {
                s.meshes.push_back(r);
                // A mesh with both opaque and blended parts goes in both lists.
                if (!mr->hasBlended()) continue;
            }
            const glm::vec3 p = glm::vec3(view * glm::vec4(r->transform()->position(), 1.0f));
            s.items.push_back({r, p.z});
        }
        MeshPass::BeginCamera(view, projection);
        MeshPass::DrawOpaque(s.meshes);
        std::sort(s.items.begin(), s.items.end(), [](const State::Item& a, const State::Item& c) {
            if (a.renderer->sortingLayer != c.renderer->sortingLayer) return a.renderer->sortingLayer < c.renderer->sortingLayer;
            if (a.renderer->sortingOrder != c.renderer->sortingOrder) return a.renderer->sortingOrder < c.renderer->sortingOrder;
            // Larger view z goes first, so z = 8 draws before z = 3. The serial settles ties,
            // which std::sort would otherwise leave in no fixed order.
            if (a.distance != c.distance) return a.distance > c.distance;
            return a.renderer->enableSerial() < c.renderer->enableSerial();
        });
        if (!b.Begin(projection * view, true)) break;
        for (const auto& it : s.items) it.renderer->Draw(b);
        b.End();
    }
    // The last camera may have left its target texture's framebuffer bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, sw, sh);
    if (s.overlay.HasHandlers()) {
        // Maps (0, 0) to the bottom left corner and (sw, sh) to the top right.
        const glm::mat4 pixels = glm::orthoLH_NO(0.0f, static_cast<float>(sw), 0.0f, static_cast<float>(sh), -100000.0f, 100000.0f);
        if (b.Begin(pixels)) {
            s.overlay.Invoke(b);
            b.End();
        }
    }
    s.lastDrawCalls = Graphics::drawCalls() - before;
}

} // namespace Engine
