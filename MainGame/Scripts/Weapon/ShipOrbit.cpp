/*
 * Stateless steps for ships circling the world origin, which stands for the planet's centre. A
 * caller faces the ship inward, moves it to an AtRadius point, awaits ieOrbit and then calls
 * Depart, which ends in the despawn.
 */
#include "MainGame/Scripts/Weapon/ShipOrbit.h"

#include <glm/geometric.hpp>

#include "Engine/Core/Time.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Tween/Tweens.h"
#include "MainGame/Scripts/Weapon/WeaponUltil.h"

namespace {
constexpr float kTiny = 0.00001f;
}

void ShipOrbit::FaceCentre(Engine::Transform* t, const glm::vec3& targetPos) {
    const glm::vec3 inward = WeaponUltil::DirectionTo(targetPos, glm::vec3(0));
    if (inward != glm::vec3(0)) t->SetForward(inward);
}

glm::vec3 ShipOrbit::AtRadius(const Engine::Transform* t, float radius) {
    return WeaponUltil::DirectionTo(glm::vec3(0), t->position()) * radius;
}

void ShipOrbit::Turn(Engine::Transform* t, const glm::vec3& axis, float degrees) {
    // The negated comparison also turns away an axis whose length is NaN. ieOrbit still counts its
    // lifetime down when nothing turns.
    if (!(glm::length(axis) >= kTiny)) return;
    t->RotateAround(glm::vec3(0), axis, degrees);
}

Engine::Routine ShipOrbit::ieOrbit(Engine::Transform* t, glm::vec3 axis, float degreesPerFrame, float* lifetime) {
    // Tested before each turn: 0.03 s left at 0.02 s a frame gives two turns, then -0.01 ends the
    // loop. The caller's lifetime must outlive the routine, which reads it again after every wait.
    while (*lifetime >= 0) {
        Turn(t, axis, degreesPerFrame);
        *lifetime -= float(Engine::Time::deltaTime());
        // Started from a tween, the routine would resume again in the same frame: one turn a frame.
        const long long frame = Engine::Time::frameCount();
        do {
            co_await Engine::WaitForNextFrame{};
        } while (Engine::Time::frameCount() == frame);
    }
}

void ShipOrbit::Depart(Engine::Transform* t, Engine::GameObject* ship) {
    Engine::Tweens::Kill(t);
    Engine::Tweens::Move(t, AtRadius(t, kDepartRadius), kDepartTime)
        ->SetEase(Engine::Ease::InSine)
        ->OnComplete([ship] { WeaponUltil::Despawn(ship); });
}
