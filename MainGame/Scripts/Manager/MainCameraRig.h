#pragma once
#include <glm/vec3.hpp>

namespace Engine {
class Camera;
}

// The main camera hangs under a parent and a grandparent; the modes place the three.
class MainCameraRig {
public:
    // The 2-D view: rig at rest, camera orthographic at (0, 0, -10).
    static void ResetToOrthographic(Engine::Camera* camera);
    // A perspective view from `localPosition` with the camera and its parent unrotated.
    static void SetPerspective(Engine::Camera* camera, glm::vec3 localPosition, float fieldOfView);
    // The camera's grandparent turned by `degrees` about x.
    static void TiltGrandparent(Engine::Camera* camera, float degrees);
};
