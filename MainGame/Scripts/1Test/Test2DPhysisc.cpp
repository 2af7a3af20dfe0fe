/*
 * Drives a 2-D body from a velocity kept in the component. Update adds the fall and writes the
 * result to the rigidbody each frame, and a collision only changes the stored velocity, which
 * reaches the body at the next Update.
 */
#include "MainGame/Scripts/1Test/Test2DPhysisc.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "Engine/Core/Debug.h"
#include "Engine/Physics2D/Collision2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"

void Test2DPhysisc::Awake() {
    m_rigibody2d = gameObject()->GetComponent<Engine::Rigidbody2D>();
    if (!m_rigibody2d) Engine::Debug::LogError("Test2DPhysisc: \"" + gameObject()->name() + "\" has no Rigidbody2D");
}

void Test2DPhysisc::Update() {
    // Counted per frame: from rest, ten frames with the default step give a y velocity of -0.2.
    currentVelocity += deltaVeclocityGravity;
    if (m_rigibody2d) m_rigibody2d->SetVelocity(currentVelocity);
}

void Test2DPhysisc::OnCollisionEnter2D(const Engine::Collision2D& collision) {
    Engine::Debug::Log("dfgdf");
    const float speed = glm::length(currentVelocity);
    const glm::vec2 away = glm::vec2(transform()->position()) - collision.GetContact(0).point;
    const float distance = glm::length(away);
    // A contact at the body's own position gives no direction: keep the current one (a unit
    // vector of nothing would reach the physics as NaN).
    glm::vec2 direction{0, 0};
    if (collision.contactCount > 0 && distance > 0 && std::isfinite(distance)) direction = away / distance;
    else if (speed > 0) direction = currentVelocity / speed;
    // The factor may be negative: speed 0.5 leaves at 0.4, while 0.05 gives -0.05 and reverses the
    // direction.
    currentVelocity = direction * (speed - kSpeedLostPerContact);
}

void Test2DPhysisc::VisitFields(Engine::FieldVisitor& v) {
    v.Field("currentVelocity", currentVelocity);
    v.Field("deltaVeclocityGravity", deltaVeclocityGravity);
}
