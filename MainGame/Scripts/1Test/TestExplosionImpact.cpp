/*
 * Turns a mouse press into a meteor strike. Update passes the press to PressAt, which casts a ray
 * through the screen point, takes a meteor from the pool above the hit and tells its FlyToTarget
 * component where to go. The meteor then moves by itself.
 */
#include "MainGame/Scripts/1Test/TestExplosionImpact.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Random.h"
#include "Engine/Effects/EffectMath.h"
#include "Engine/Input/Input.h"
#include "Engine/Physics3D/Physics.h"
#include "Engine/Render/Camera.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "MainGame/Scripts/1Test/FlyToTarget.h"
#include "MainGame/Scripts/Manager/LayermaskMgr.h"
#include "MainGame/Scripts/Utils/SimplePool.h"

Engine::GameObject* TestExplosionImpact::PressAt(const glm::vec3& screenPoint) {
    const Engine::Camera* cam = Engine::Camera::main();
    if (!cam) {
        Engine::Debug::LogError("TestExplosionImpact: no main camera");
        return nullptr;
    }
    const Engine::Transform* view = cam->transform();
    // The camera's distance from the world origin serves as the depth of the point under the
    // cursor.
    const float depth = glm::length(view->position());
    const glm::vec3 p = cam->ScreenToWorldPoint({screenPoint.x, screenPoint.y, depth});
    const glm::vec3 forward = view->forward();
    // The ray starts 30 units behind p and is 100 long, so it covers 30 units before p and 70
    // beyond it.
    if (!Engine::Physics::Raycast(Engine::Ray(p - kBackOff * forward, forward), hitResult, kRayLength,
                                  LayermaskMgr::maskDebrisAndGround()))
        return nullptr;
    if (!rocketPrefab) {
        Engine::Debug::LogError("TestExplosionImpact: no meteor template is set");
        return nullptr;
    }
    const glm::vec3 h = hitResult.point;
    // The start lies 65 above the hit, moved by up to 10 in any direction, so between 55 and 75
    // above it.
    const glm::vec3 from = h + glm::vec3(0, kDropHeight, 0) + kScatter * Engine::EffectMath::InsideUnitSphere(Engine::Random::Source());
    Engine::GameObject* meteor = SimplePool::Spawn(rocketPrefab, from, glm::quat(1, 0, 0, 0));
    auto* flight = meteor ? meteor->GetComponent<FlyToTarget>() : nullptr;
    if (!flight) {
        Engine::Debug::LogError("TestExplosionImpact: the meteor template \"" + rocketPrefab->name() + "\" cannot fly");
        // Already spawned, so it goes back to the pool instead of staying in the scene.
        if (meteor) SimplePool::Despawn(meteor);
        return nullptr;
    }
    flight->StartFly(h);
    return meteor;
}

void TestExplosionImpact::Update() {
    if (Engine::Input::GetMouseButtonDown(0)) PressAt(Engine::Input::mousePosition());
}

void TestExplosionImpact::VisitFields(Engine::FieldVisitor& v) {
    v.Resource("rocketPrefab", rocketPrefab);
    v.Resource("nuclearBomb", nuclearBomb);
}
