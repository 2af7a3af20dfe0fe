#include "Engine/Render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "Engine/Platform/Screen.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"

namespace Engine {
namespace {
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> list;
    return list;
}
struct ClearEntry {
    CameraClearFlags value;
    const char* name;
};
constexpr ClearEntry kClear[] = {
    {CameraClearFlags::SolidColor, "SolidColor"}, {CameraClearFlags::Depth, "Depth"}, {CameraClearFlags::Nothing, "Nothing"}};
} // namespace

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : Cameras()) {
        if (c->gameObject()->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

const std::vector<Camera*>& Camera::allCameras() { return Cameras(); }

void Camera::OnEnable() { Cameras().push_back(this); }
void Camera::OnDisable() { std::erase(Cameras(), this); }

void Camera::VisitFields(FieldVisitor& v) {
    v.Field("orthographic", orthographic);
    v.Field("orthographicSize", orthographicSize);
    v.Field("fieldOfView", fieldOfView);
    v.Field("nearClipPlane", nearClipPlane);
    v.Field("farClipPlane", farClipPlane);
    v.Field("backgroundColor", backgroundColor);
    v.Enum("clearFlags", clearFlags, kClear);
    v.Field("depth", depth);
    glm::vec4 r{rect.x, rect.y, rect.width, rect.height};
    v.Field("rect", r);
    rect = Rect(r.x, r.y, r.z, r.w);
    v.Field("cullingMask", cullingMask);
}

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    return Rect(rect.x * w, rect.y * h, rect.width * w, rect.height * h);
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

glm::mat4 Camera::cameraToWorldMatrix() const {
    const Transform* t = transform();
    return glm::translate(glm::mat4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
}

glm::mat4 Camera::worldToCameraMatrix() const { return glm::inverse(cameraToWorldMatrix()); }

glm::mat4 Camera::projectionMatrix() const {
    const float a = aspect();
    if (orthographic) {
        const float h = orthographicSize, w = orthographicSize * a;
        return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), a, nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 cam = worldToCameraMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projectionMatrix() * cam;
    const float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, cam.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 v = WorldToViewportPoint(world);
    const Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const float nx = viewport.x * 2.0f - 1.0f, ny = viewport.y * 2.0f - 1.0f;
    const float z = viewport.z;
    glm::vec3 cam;
    if (orthographic) {
        cam = {nx * orthographicSize * aspect(), ny * orthographicSize, z};
    } else {
        const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
        cam = {nx * t * aspect() * z, ny * t * z, z};
    }
    return glm::vec3(cameraToWorldMatrix() * glm::vec4(cam, 1.0f));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const Rect r = pixelRect();
    const float vx = r.width > 0 ? (screen.x - r.x) / r.width : 0.0f;
    const float vy = r.height > 0 ? (screen.y - r.y) / r.height : 0.0f;
    return ViewportToWorldPoint({vx, vy, screen.z});
}

Ray Camera::ViewportPointToRay(const glm::vec3& viewport) const {
    const glm::vec3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    if (orthographic) return Ray(nearPoint, transform()->forward());
    const glm::vec3 farPoint = ViewportToWorldPoint({viewport.x, viewport.y, farClipPlane});
    return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(const glm::vec3& screen) const {
    const Rect r = pixelRect();
    const float vx = r.width > 0 ? (screen.x - r.x) / r.width : 0.0f;
    const float vy = r.height > 0 ? (screen.y - r.y) / r.height : 0.0f;
    return ViewportPointToRay({vx, vy, 0});
}

} // namespace Engine
