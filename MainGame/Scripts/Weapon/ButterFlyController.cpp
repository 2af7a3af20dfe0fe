/*
 * Flies the butterfly along one six-point path and releases pollen on the way. StartMoving builds
 * the path as a tween on the transform, and the tween then drives everything: its updates call
 * CheckAttack, its end returns the object to the pool. CheckAttack switches to the attack
 * animation once, near the low point of the path, and the animation event registered by
 * RegisterEvents calls StartAttack to drop the pollen. The planet's centre is taken to be the
 * world origin, so points on the path are directions from the origin times a radius.
 */
#include "MainGame/Scripts/Weapon/ButterFlyController.h"

#include <stdexcept>

#include <glm/geometric.hpp>

#include "Engine/Animation/AnimationEvents.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Core/Random.h"
#include "Engine/Render/Camera.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Tween/PathTween.h"
#include "Engine/Tween/Tweens.h"
#include "MainGame/Scripts/GameLogic/PixelPlanetMgr.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Manager/PrefabsMgr.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"
#include "MainGame/Scripts/Weapon/WeaponUltil.h"

namespace {
// Searches the whole hierarchy below the root and throws when the name is absent, so a broken
// template fails in Awake and not in the middle of a flight.
Engine::Transform* Part(Engine::Transform* root, const char* name) {
    Engine::Transform* t = TransformUltil::FindTransformRecursive(root, name);
    if (!t) throw std::runtime_error(std::string("ButterFlyController needs a child \"") + name + "\"");
    return t;
}
} // namespace

// The string must match the event name stored in the attack animation, because nothing else here
// calls StartAttack.
void ButterFlyController::RegisterEvents() {
    Engine::AnimationEvents::Register<ButterFlyController>("StartAttack", &ButterFlyController::StartAttack);
}

void ButterFlyController::Awake() { GetObjectComponents(); }

void ButterFlyController::GetObjectComponents() {
    m_animator = gameObject()->GetComponent<Engine::Animator>();
    if (!m_animator) throw std::runtime_error("ButterFlyController needs an Animator");
    trPointAttackLeft = Part(transform(), "trPointAttackLeft");
    trPointAttackRight = Part(transform(), "trPointAttackRight");
    pointDirectionBullet = transform()->Find("pointDirection");
    if (!pointDirectionBullet) throw std::runtime_error("ButterFlyController needs a child \"pointDirection\"");
}

// The path's callbacks hold a raw pointer to this object, so the tween is killed as the butterfly
// leaves for its pool. Clearing isAttack lets the next flight attack again.
void ButterFlyController::OnDisable() {
    BaseWeaponController::OnDisable();
    StopAllCoroutines();
    Engine::Tweens::Kill(transform());
    isAttack = false;
}

glm::vec3 ButterFlyController::RigRight() {
    const PixelPlanetMgr* mgr = PixelPlanetMgr::instance;
    if (mgr && mgr->maincam && mgr->maincam->transform()->parent()) return mgr->maincam->transform()->parent()->right();
    return {1, 0, 0};
}

// Can be called on a reused butterfly: it drops the former path, and attackFraction_ = -1 makes
// CheckAttack look up the attack point again for the new curve.
void ButterFlyController::StartMoving(const glm::vec3& _targetPos) {
    Engine::Transform* t = transform();
    Engine::Tweens::Kill(t);
    isAttack = false;
    attackFraction_ = -1;
    if (m_animator) m_animator->Play(AnimKey_Glide, 0, 0);
    const glm::vec3 s = t->position();
    // The low point lies in the direction of the midpoint between start and target, at a radius of
    // 58 to 62. With a start of (0, 0, 100), a target of (0, 60, 0) and a radius of 60, the
    // midpoint (0, 30, 50) gives about (0, 30.9, 51.4).
    const glm::vec3 p1 = WeaponUltil::DirectionTo(glm::vec3(0), (_targetPos + s) / 2.0f) * Engine::Random::Range(58.0f, 62.0f);
    const glm::vec3 p0 = s + (p1 - s) / 2.0f;
    // The cross product is perpendicular to the start direction, so the climb leaves the planet a
    // quarter turn away from where the butterfly came in.
    glm::vec3 d = WeaponUltil::DirectionTo(glm::vec3(0), glm::cross(RigRight(), s));
    // Starting on the rig's axis gives no climb direction: any one across the start will do.
    while (d == glm::vec3(0)) d = WeaponUltil::DirectionTo(glm::vec3(0), glm::cross(WeaponUltil::RandomDirection(), s));
    // The last four waypoints share one ray from the centre with growing radii, which makes the
    // exit a straight climb outward.
    const glm::vec3 p2 = d * 70.0f;
    const glm::vec3 p3 = d * float(Engine::Random::Range(90, 100));
    const glm::vec3 p4 = d * float(Engine::Random::Range(110, 120));
    const glm::vec3 p5 = d * float(Engine::Random::Range(130, 140));
    const glm::vec3 up = WeaponUltil::DirectionTo(p1, p2);
    if (up != glm::vec3(0)) t->SetUp(up);
    targetPosAttack = p1;
    auto path = Engine::Tweens::Path(t, {p0, p1, p2, p3, p4, p5}, kFlight);
    path->SetOrientToPath();
    // Linear easing matters to CheckAttack, which compares the share of time elapsed with a
    // position along the path.
    path->SetEase(Engine::Ease::Linear);
    path->OnUpdate([this] { CheckAttack(); });
    path->OnComplete([this] { WeaponUltil::Despawn(gameObject()); });
    path_ = path;
}

void ButterFlyController::CheckAttack() {
    if (isAttack) return;
    const auto path = path_.lock();
    if (!path) return;
    if (attackFraction_ < 0) {
        // The attack point is a waypoint: the closest sample of the curve is where it lies.
        constexpr int kSamples = 600;
        // 601 samples over the 8 s flight lie about 0.013 s apart. The strict comparison keeps the
        // earliest of equally close samples.
        float best = 1e30f;
        for (int i = 0; i <= kSamples; ++i) {
            const float f = float(i) / kSamples;
            const float dist = glm::distance(path->PointAt(f), targetPosAttack);
            if (dist < best) {
                best = dist;
                attackFraction_ = f;
            }
        }
    }
    // A path without duration counts as finished, which triggers the attack at once and avoids a
    // division by zero.
    const float fraction = path->Duration() > 0 ? path->Elapsed() / path->Duration() : 1;
    // A long frame can jump over the whole window around the point: the first update past it
    // attacks as well.
    if (glm::distance(transform()->position(), targetPosAttack) < kAttackRange || fraction >= attackFraction_) {
        isAttack = true;
        if (m_animator) m_animator->Play(AnimKey_Attack, 0, 0);
    }
}

// Each child of the two wing points marks one drop position, so wings with three children each
// release six cubes. They all share the rotation of pointDirectionBullet.
void ButterFlyController::StartAttack() {
    std::shared_ptr<Engine::GameObject> prefab;
    if (GameMgr::instance && GameMgr::instance->prefabMgr) prefab = GameMgr::instance->prefabMgr->GetPrefab(PrefabName::PollenCube);
    const glm::quat rot = pointDirectionBullet->rotation();
    for (Engine::Transform* wing : {trPointAttackLeft, trPointAttackRight}) {
        for (int i = 0; i < wing->childCount(); ++i) {
            WeaponUltil::Spawn(prefab, wing->GetChild(i)->position(), rot, "the butterfly's pollen");
        }
    }
}
