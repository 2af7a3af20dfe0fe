#pragma once
#include <memory>
#include <vector>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "Engine/Render/Color.h"
#include "Engine/Render/Ray.h"
#include "Engine/Render/Rect.h"
#include "Engine/Scene/Behaviour.h"

namespace Engine {

class RenderTexture;

enum class CameraClearFlags { SolidColor, Depth, Nothing };

// A view of the left-handed world (+z forward from the camera): orthographic by its half-height
// `orthographicSize`, or perspective by its vertical `fieldOfView` in degrees. The viewport is a
// normalised rectangle of the screen, so it follows the window's size. Screen points are pixels
// with y growing upward; their z is the distance in front of the camera.
class Camera : public Behaviour {
public:
    bool orthographic = true;
    float orthographicSize = 5.0f;
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    float depth = 0;  // cameras draw from low to high depth
    Rect rect{0, 0, 1, 1};
    uint32_t cullingMask = 0xffffffffu;
    // Draws into this texture instead of the screen when set (its size is then the viewport's).
    std::shared_ptr<RenderTexture> targetTexture;

    // The enabled camera tagged "MainCamera", else the first enabled camera.
    static Camera* main();
    static const std::vector<Camera*>& allCameras();

    Rect pixelRect() const;
    float pixelWidth() const { return pixelRect().width; }
    float pixelHeight() const { return pixelRect().height; }
    float aspect() const;

    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 cameraToWorldMatrix() const;
    glm::mat4 projectionMatrix() const;

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    // From the near plane through the screen point.
    Ray ScreenPointToRay(const glm::vec3& screen) const;
    Ray ViewportPointToRay(const glm::vec3& viewport) const;

    void VisitFields(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Engine
