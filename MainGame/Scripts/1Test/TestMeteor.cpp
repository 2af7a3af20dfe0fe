/*
 * Stays idle until StartFly sets a target, then steps toward it in each Update. The flag is
 * cleared before the despawn, so a reused object waits for its next StartFly.
 */
#include "MainGame/Scripts/1Test/TestMeteor.h"

#include <glm/geometric.hpp>

#include "Engine/Core/Time.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/Transform.h"
#include "MainGame/Scripts/Utils/SimplePool.h"

void TestMeteor::StartFly(const glm::vec3& target) {
    target_ = target;
    flying_ = true;
}

void TestMeteor::Update() {
    if (!flying_) return;
    const glm::vec3 at = transform()->position(), to = target_ - at;
    const float step = speed * float(Engine::Time::deltaTime()), left = glm::length(to);
    // Landing exactly avoids overshoot: at speed 40 and a 0.016 s frame the step is 0.64, so 0.5
    // left snaps to the target.
    if (left <= step) {
        transform()->SetPosition(target_);
        flying_ = false;
        SimplePool::Despawn(gameObject());
        return;
    }
    transform()->SetPosition(at + to * (step / left));
}

void TestMeteor::VisitFields(Engine::FieldVisitor& v) { v.Field("speed", speed); }
