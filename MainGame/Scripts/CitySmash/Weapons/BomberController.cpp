/*
 * Flies a plane over a target and releases a row of bombs on the way. StartFly starts the pass and
 * a coroutine side by side: the pass returns the plane to the pool at its end, while the coroutine
 * watches the distance and spawns the bombs.
 */
#include "MainGame/Scripts/CitySmash/Weapons/BomberController.h"

#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Tween/Tweens.h"
#include "MainGame/Scripts/CitySmash/Weapons/WeaponPass.h"
#include "MainGame/Scripts/Utils/SimplePool.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"

namespace CitySmash {

void BomberController::VisitFields(Engine::FieldVisitor& v) {
    v.Field("speed", speed);
    v.Field("heightFlying", heightFlying);
    v.Resource("bombPrefab", bombPrefab);
}

void BomberController::Awake() {
    BaseWeaponController::Awake();
    trFirepoint = TransformUltil::FindTransformRecursive(transform(), "firepoint");
}

void BomberController::OnDisable() {
    BaseWeaponController::OnDisable();
    StopAllCoroutines();
    // A pass cut short by the pool ends here too.
    Engine::Tweens::Kill(transform());
}

void BomberController::StartFly(const glm::vec3& _targetPos) {
    targetPos = _targetPos;
    WeaponPass::Fly(*transform(), targetPos, heightFlying, speed,
                    [this] { SimplePool::Despawn(gameObject(), false); });
    // A second StartFly must not leave an earlier drop running beside the new one.
    StopAllCoroutines();
    StartCoroutine(ieFallingBomb());
}

Engine::Routine BomberController::ieFallingBomb() {
    // Height is left out: at the default 30 above the target, a full 3D distance would never come
    // down to 20.
    while (WeaponPass::HorizontalDistance(transform()->position(), targetPos) > kDropDistance) {
        co_await Engine::WaitForNextFrame{};
    }
    for (int i = 0; i < kBombs; ++i) {
        // Read anew for each bomb, so the row spreads along the flight path; the last falls about
        // a second after the first.
        const Engine::Transform* from = trFirepoint ? trFirepoint : transform();
        if (bombPrefab) SimplePool::Spawn(bombPrefab, from->position(), from->rotation());
        co_await Engine::WaitForSeconds{kBombInterval};
    }
}

} // namespace CitySmash
