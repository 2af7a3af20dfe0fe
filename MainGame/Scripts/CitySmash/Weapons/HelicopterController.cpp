/*
 * Sends the helicopter over the target while a coroutine watches the horizontal distance and opens
 * fire once in range. StartFly sets both going, and the callback it hands to the flight returns
 * the object to the pool. OnDisable then ends whatever is still running, coroutine and tween
 * alike.
 */
#include "MainGame/Scripts/CitySmash/Weapons/HelicopterController.h"

#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Tween/Tweens.h"
#include "MainGame/Scripts/CitySmash/Weapons/WeaponPass.h"
#include "MainGame/Scripts/Utils/SimplePool.h"

namespace CitySmash {

void HelicopterController::VisitFields(Engine::FieldVisitor& v) {
    v.Resource("bulletPrefab", bulletPrefab);
    v.Field("pointSpawnBullet", pointSpawnBullet);
    v.Field("fireRate", fireRate);
    v.Field("speed", speed);
    v.Field("heightFlying", heightFlying);
}

void HelicopterController::OnDisable() {
    BaseWeaponController::OnDisable();
    StopAllCoroutines();
    Engine::Tweens::Kill(transform());
}

void HelicopterController::StartFly(const glm::vec3& _targetPos) {
    targetPos = _targetPos;
    WeaponPass::Fly(*transform(), targetPos, heightFlying, speed,
                    [this] { SimplePool::Despawn(gameObject(), false); });
    // Without this, a second StartFly on the same object would leave two attack loops firing.
    StopAllCoroutines();
    StartCoroutine(iaAttack());
}

Engine::Routine HelicopterController::iaAttack() {
    while (WeaponPass::HorizontalDistance(transform()->position(), targetPos) > kFireDistance) {
        co_await Engine::WaitForNextFrame{};
    }
    for (int i = 0; i < kVolleys; ++i) {
        // Muzzle positions are read anew for each volley, so the shots follow the moving
        // helicopter; at the default fireRate of 0.1 the 20 volleys take about 2 seconds.
        for (const Engine::Transform* muzzle : pointSpawnBullet) {
            if (muzzle && bulletPrefab) SimplePool::Spawn(bulletPrefab, muzzle->position(), muzzle->rotation());
        }
        co_await Engine::WaitForSeconds{fireRate};
    }
}

} // namespace CitySmash
