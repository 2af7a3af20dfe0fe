/*
 * Runs a black hole as two parallel timelines started on activation. Tweens grow the object and
 * its gathered children over timeAppear, hold for timeAttack, shrink them over kCloseTime and then
 * despawn it. Meanwhile the ieDestroy coroutine digs ever wider craters and throws out debris
 * during the growing and holding phases.
 */
#include "MainGame/Scripts/Weapon/BlackholeController.h"

#include "Engine/Core/Random.h"
#include "Engine/Physics3D/Physics.h"
#include "Engine/Physics3D/RaycastHit.h"
#include "Engine/Render/Ray.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Tween/Tweens.h"
#include "MainGame/Scripts/Manager/LayermaskMgr.h"
#include "MainGame/Scripts/Weapon/DebrisController.h"
#include "MainGame/Scripts/Weapon/PlanetTarget.h"
#include "MainGame/Scripts/Weapon/WeaponUltil.h"

namespace {
// Collects descendants depth first, each parent before its children. An inactive child is skipped
// together with its whole subtree.
void Gather(Engine::Transform* t, std::vector<Engine::Transform*>& out) {
    for (Engine::Transform* child : t->children()) {
        if (!child->gameObject()->activeSelf()) continue;
        out.push_back(child);
        Gather(child, out);
    }
}
} // namespace

void BlackholeController::Awake() {
    trParticles.clear();
    // The root must stay at index 0: the tween loops attach their completion callbacks to that
    // entry.
    trParticles.push_back(transform());
    Gather(transform(), trParticles);
}

void BlackholeController::OnEnable() {
    BaseWeaponController::OnEnable();
    // A routine left from an earlier activation would otherwise dig alongside the new one.
    StopAllCoroutines();
    StartCoroutine(ieDestroy());
    PlanetTarget::DestroyAtPos(transform()->position(), kFirstRadius, true);
    for (size_t i = 0; i < trParticles.size(); ++i) {
        Engine::Transform* t = trParticles[i];
        // Ends tweens left from the previous use, which would compete with the new ones over the
        // scale.
        Engine::Tweens::Kill(t);
        t->SetLocalScale(startScale);
        auto tween = Engine::Tweens::Scale(t, endScale, timeAppear);
        tween->SetEase(Engine::Ease::InOutSine);
        // One callback is enough because all the tweens share the same duration; one on each would
        // start the closing phase several times.
        if (i == 0) tween->OnComplete([this] { HideBlackhole(); });
    }
}

void BlackholeController::HideBlackhole() {
    for (size_t i = 0; i < trParticles.size(); ++i) {
        auto tween = Engine::Tweens::Scale(trParticles[i], startScale, kCloseTime);
        tween->SetDelay(timeAttack)->SetEase(Engine::Ease::InOutSine);
        if (i == 0) tween->OnComplete([this] { WeaponUltil::Despawn(gameObject()); });
    }
}

Engine::Routine BlackholeController::ieDestroy() {
    // The count is effectively rounded up: a quotient of 7.5 gives eight passes, k = 0 to 7.
    const float steps = (timeAttack + timeAppear) / kStep;
    for (int k = 0; float(k) < steps; ++k) {
        co_await Engine::WaitForSeconds{kStep};
        const glm::vec3 origin = transform()->position();
        // The first pass uses kCraterRadius itself, and each later one adds kCraterGrowth.
        PlanetTarget::DestroyAtPos(origin, kCraterRadius + kCraterGrowth * float(k), true);
        SpawnDebris(origin);
    }
}

void BlackholeController::SpawnDebris(const glm::vec3& origin) {
    Engine::RaycastHit hit;
    const Engine::Ray ray(origin, WeaponUltil::RandomDirection());
    // Debris needs a point on the core planet layer within reach in a random direction; a miss
    // simply yields none for this step.
    if (!Engine::Physics::Raycast(ray, hit, kDebrisReach, LayermaskMgr::maskCorePlanet())) return;
    if (!GivesDebris(Engine::Random::Range(0, 100))) return;
    const glm::vec3 euler(float(Engine::Random::Range(0, 360)), float(Engine::Random::Range(0, 360)),
                          float(Engine::Random::Range(0, 360)));
    Engine::GameObject* cube = WeaponUltil::Spawn(PrefabName::Debris, hit.point, Engine::Transform::FromEuler(euler));
    if (!cube) return;
    // The piece starts at the surface point that was hit and is sent back toward the hole's
    // centre.
    if (auto* debris = cube->GetComponent<DebrisController>()) debris->MoveTotarget(origin);
}

void BlackholeController::VisitFields(Engine::FieldVisitor& v) {
    v.Field("startScale", startScale);
    v.Field("endScale", endScale);
    v.Field("timeAttack", timeAttack);
    v.Field("timeAppear", timeAppear);
}
