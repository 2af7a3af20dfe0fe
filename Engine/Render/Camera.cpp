/*
 * Tracks the enabled cameras and converts points between world, viewport and screen. Screen
 * conversions go through viewport coordinates by way of pixelRect. The way out applies the inverse
 * camera pose and the projection; the way back undoes the projection by hand and then applies the
 * pose. Both carry z as the distance along the camera's forward axis, which lets a point make the
 * round trip.
 */
#include "Engine/Render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Engine/Platform/Screen.h"
#include "Engine/Render/RenderTexture.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"

namespace Engine {
namespace {
// Holds plain pointers in the order the cameras were enabled. OnDisable must remove what OnEnable
// added, or main would follow a stale pointer.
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

// Returns null when no camera is enabled.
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
    // Copied back after the visit, so a visitor that changes the vec4 changes the camera's rect
    // too.
    rect = Rect(r.x, r.y, r.z, r.w);
    v.Field("cullingMask", cullingMask);
}

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(targetTexture ? targetTexture->width() : Screen::width());
    const float h = static_cast<float>(targetTexture ? targetTexture->height() : Screen::height());
    // A rect of (0.5, 0, 0.5, 1) on a 1920x1080 target gives (960, 0, 960, 1080), an aspect of
    // about 0.89.
    return Rect(rect.x * w, rect.y * h, rect.width * w, rect.height * h);
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

namespace {
// Conversions run in double so that a screen point survives the trip to the world and back.
glm::dmat4 CameraToWorld(const Transform* t) {
    // Only position and rotation are used, so the transform's scale does not affect the view.
    return glm::translate(glm::dmat4(1.0), glm::dvec3(t->position())) * glm::mat4_cast(glm::dquat(t->rotation()));
}
glm::dmat4 Projection(const Camera& c) {
    const double a = c.aspect();
    if (c.orthographic) {
        // A size of 5 with an aspect of 1.6 shows an area 16 wide and 10 high.
        const double h = c.orthographicSize, w = c.orthographicSize * a;
        return glm::orthoLH_NO(-w, w, -h, h, static_cast<double>(c.nearClipPlane), static_cast<double>(c.farClipPlane));
    }
    return glm::perspectiveLH_NO(glm::radians(static_cast<double>(c.fieldOfView)), a,
                                 static_cast<double>(c.nearClipPlane), static_cast<double>(c.farClipPlane));
}
} // namespace

glm::mat4 Camera::cameraToWorldMatrix() const { return glm::mat4(CameraToWorld(transform())); }

glm::mat4 Camera::worldToCameraMatrix() const { return glm::mat4(glm::inverse(CameraToWorld(transform()))); }

glm::mat4 Camera::projectionMatrix() const { return glm::mat4(Projection(*this)); }

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::dvec4 cam = glm::inverse(CameraToWorld(transform())) * glm::dvec4(glm::dvec3(world), 1.0);
    const glm::dvec4 clip = Projection(*this) * cam;
    const double w = std::fabs(clip.w) > 1e-300 ? clip.w : 1e-300;
    // z is the distance from the camera, not the projected depth, because ViewportToWorldPoint
    // expects it so.
    return glm::vec3(glm::dvec3(clip.x / w * 0.5 + 0.5, clip.y / w * 0.5 + 0.5, cam.z));
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 v = WorldToViewportPoint(world);
    const Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const double nx = viewport.x * 2.0 - 1.0, ny = viewport.y * 2.0 - 1.0;
    const double z = viewport.z;
    glm::dvec3 cam;
    if (orthographic) {
        cam = {nx * orthographicSize * aspect(), ny * orthographicSize, z};
    } else {
        // t is half the view's height at distance 1. For 60 degrees it is 0.577, so the top edge
        // at z = 10 lies 5.77 above the axis. At z = 0 all points fall on the camera itself.
        const double t = std::tan(glm::radians(static_cast<double>(fieldOfView)) * 0.5);
        cam = {nx * t * aspect() * z, ny * t * z, z};
    }
    return glm::vec3(glm::dvec3(CameraToWorld(transform()) * glm::dvec4(cam, 1.0)));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const Rect r = pixelRect();
    // A viewport with no width or height maps to 0 rather than dividing by zero.
    const double vx = r.width > 0 ? (screen.x - r.x) / static_cast<double>(r.width) : 0.0;
    const double vy = r.height > 0 ? (screen.y - r.y) / static_cast<double>(r.height) : 0.0;
    return ViewportToWorldPoint(glm::vec3(static_cast<float>(vx), static_cast<float>(vy), screen.z));
}

Ray Camera::ViewportPointToRay(const glm::vec3& viewport) const {
    const glm::vec3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    // Orthographic sight lines are parallel, so only the origin depends on the point.
    if (orthographic) return Ray(nearPoint, transform()->forward());
    const glm::vec3 farPoint = ViewportToWorldPoint({viewport.x, viewport.y, farClipPlane});
    // Both points lie on one line through the camera, so their difference gives the direction.
    return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(const glm::vec3& screen) const {
    const Rect r = pixelRect();
    const float vx = r.width > 0 ? (screen.x - r.x) / r.width : 0.0f;
    const float vy = r.height > 0 ? (screen.y - r.y) / r.height : 0.0f;
    // The z is ignored by ViewportPointToRay, which puts in the clip plane distances itself.
    return ViewportPointToRay({vx, vy, 0});
}

} // namespace Engine
