/*
 * Sends one cube to a point and pools it on arrival. MoveTotarget does the whole job, and can be
 * called again on a reused cube because it replaces the running tween and resets the scale.
 */
#include "MainGame/Scripts/Weapon/DebrisController.h"

#include "Engine/Core/Debug.h"
#include "Engine/Core/Random.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Tween/Tweens.h"
#include "MainGame/Scripts/Weapon/WeaponUltil.h"

void DebrisController::MoveTotarget(const glm::vec3& targetPos) {
    if (renderColors.empty()) {
        Engine::Debug::LogError("DebrisController on '" + gameObject()->name() + "' has no renderColors");
    } else if (auto* renderer = gameObject()->GetComponentInChildren<Engine::Renderer>()) {
        // The cube's own material: the template's is shared by every cube.
        if (auto material = renderer->material()) {
            // The upper bound of the integer range is exclusive, so three colours give index 0, 1
            // or 2. The empty list is ruled out above.
            material->SetColor(renderColors[size_t(Engine::Random::Range(0, int(renderColors.size())))]);
        }
    }
    Engine::Transform* t = transform();
    Engine::Tweens::Kill(t);
    t->SetLocalScale(glm::vec3(1));
    // With SetSpeedBased the third argument is a speed, not a duration: 10 units at speed 5 take 2
    // s.
    Engine::Tweens::Move(t, targetPos, speedMove)
        ->SetSpeedBased()
        ->SetEase(Engine::Ease::Linear)
        ->OnComplete([this] { WeaponUltil::Despawn(gameObject()); });
}

void DebrisController::VisitFields(Engine::FieldVisitor& v) {
    v.Field("speedMove", speedMove);
    v.Field("renderColors", renderColors);
}
