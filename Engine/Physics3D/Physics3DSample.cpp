/*
 * A press of mouse button 0 casts a ray from the main camera through the pointer; a hit is logged
 * and drops a ball built there and then. The tap count, the ray's outcome and the newest ball stay
 * in public members, and a miss leaves lastBall as it was.
 */
#include "Engine/Physics3D/Physics3DSample.h"

#include <cstdio>

#include "Engine/Core/Debug.h"
#include "Engine/Input/Input.h"
#include "Engine/Physics3D/Physics.h"
#include "Engine/Physics3D/Rigidbody.h"
#include "Engine/Physics3D/SphereCollider.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/MeshDrawing.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"

namespace Engine {

void Physics3DSample::VisitFields(FieldVisitor& v) {
    v.Field("dropHeight", dropHeight);
    v.Field("ballRadius", ballRadius);
    v.Field("ballMass", ballMass);
    v.Resource("ballMaterial", ballMaterial);
}

void Physics3DSample::Update() {
    if (!Input::GetMouseButtonDown(0)) return;
    Camera* cam = Camera::main();
    if (!cam) return;
    ++taps;
    // The camera's far plane ends the ray, so a tap cannot hit a collider beyond the drawn range.
    lastTapHit = Physics::Raycast(cam->ScreenPointToRay(Input::mousePosition()), lastHit, cam->farClipPlane);
    if (!lastTapHit) {
        Debug::Log("Physics3DSample: tap met nothing");
        return;
    }
    char line[160];
    std::snprintf(line, sizeof line, "Physics3DSample: tap hit '%s' at (%.2f, %.2f, %.2f)",
                  lastHit.collider->gameObject()->name().c_str(), lastHit.point.x, lastHit.point.y, lastHit.point.z);
    Debug::Log(line);
    GameObject* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition(lastHit.point + glm::vec3(0, dropHeight, 0));
    // The built-in sphere has diameter 1: the ball is scaled to its size, and the collider's
    // radius 0.5 scales with it.
    ball->transform()->SetLocalScale(glm::vec3(2 * ballRadius));
    // With ballRadius 0.25 the scale above is 0.5, and 0.5 * 0.5 gives the wanted world radius of
    // 0.25.
    ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
    if (ballMaterial) MeshDrawing::Add(ball, "Builtin/Sphere", ballMaterial);
    ball->AddComponent<Rigidbody>()->SetMass(ballMass);
    lastBall = ball;
}

} // namespace Engine
