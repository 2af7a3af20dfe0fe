/*
 * Switches the main camera between a flat orthographic view and a perspective one by setting the
 * local transforms of the camera and the two objects above it. A missing camera or parent is
 * tolerated.
 */
#include "MainGame/Scripts/Manager/MainCameraRig.h"

#include <glm/gtc/quaternion.hpp>

#include "Engine/Render/Camera.h"
#include "Engine/Scene/Transform.h"

namespace {
const glm::quat kIdentity(1, 0, 0, 0);

void Rest(Engine::Transform* t) {
    if (!t) return;
    t->SetLocalRotation(kIdentity);
    t->SetLocalPosition({0, 0, 0});
}
} // namespace

void MainCameraRig::ResetToOrthographic(Engine::Camera* camera) {
    if (!camera) return;
    Engine::Transform* t = camera->transform();
    Engine::Transform* parent = t->parent();
    // The grandparent is reset too, which undoes an earlier TiltGrandparent.
    Rest(parent ? parent->parent() : nullptr);
    Rest(parent);
    camera->orthographic = true;
    t->SetLocalRotation(kIdentity);
    // Moved back along z, so that content at z = 0 lies in front of the camera.
    t->SetLocalPosition({0, 0, -10});
}

void MainCameraRig::SetPerspective(Engine::Camera* camera, glm::vec3 localPosition, float fieldOfView) {
    if (!camera) return;
    Engine::Transform* t = camera->transform();
    camera->orthographic = false;
    camera->fieldOfView = fieldOfView;
    t->SetLocalPosition(localPosition);
    t->SetLocalRotation(kIdentity);
    // Only the parent's rotation is reset; its position and the grandparent's tilt stay as they
    // were.
    if (t->parent()) t->parent()->SetLocalRotation(kIdentity);
}

void MainCameraRig::TiltGrandparent(Engine::Camera* camera, float degrees) {
    if (!camera || !camera->transform()->parent() || !camera->transform()->parent()->parent()) return;
    camera->transform()->parent()->parent()->SetLocalEulerAngles({degrees, 0, 0});
}
