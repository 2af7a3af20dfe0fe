/*
 * Gives the animals their shared life: a countdown that Update runs down and food, poison and
 * bites reset, the reactions to contact, and the coroutines for wandering, chasing and striking.
 * OnEnable starts a fresh life each time the body is switched on, and DespawnThis ends it.
 * Movement goes through SetVelocity and the Play methods, which do nothing without a body or an
 * animator, so a derived class has to call FindAnimator before its clips can play.
 */
#include "MainGame/Scripts/DotElement/BaseAnimal.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Engine/Scene/Transform.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Physics2D/Collision2D.h"
#include "Engine/Physics2D/Physics2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "MainGame/Scripts/Config/GameConfig.h"
#include "MainGame/Scripts/Config/Tags.h"
#include "MainGame/Scripts/GameLogic/PsychicDustMgr.h"
#include "MainGame/Scripts/Manager/LayermaskMgr.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"

namespace {

constexpr float kFreeDirectionRay = 0.3f;
constexpr int kFreeDirectionTries = 5;

} // namespace

void BaseAnimal::VisitFields(Engine::FieldVisitor& v) {
    BaseDotElement::VisitFields(v);
    v.Field("lifeTime", lifeTime);
}

// A template without the effect is logged but still works, as each later use of the effect tests
// for null.
void BaseAnimal::Awake() {
    Engine::Transform* effect = TransformUltil::FindTransformRecursive(transform(), "effectToxicosis");
    go_effect_toxicosis = effect ? effect->gameObject() : nullptr;
    if (!go_effect_toxicosis) Engine::Debug::LogError("BaseAnimal: the template has no \"effectToxicosis\"");
    m_rigibody2d = GetComponent<Engine::Rigidbody2D>();
}

// Looks only at the first child, so the animated model has to stay at index 0.
void BaseAnimal::FindAnimator() {
    Engine::Transform* first = transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
    m_animator = first ? first->gameObject()->GetComponent<Engine::Animator>() : nullptr;
}

void BaseAnimal::OnEnable() {
    BaseDotElement::OnEnable();
    isToxicosis = false;
    // The spread of 2 s either way keeps animals spawned together from vanishing together: a
    // lifeTime of 30 gives 28 to 32 s.
    cntdown_lifetime = lifeTime + Engine::Random::Range(-2.0f, 2.0f);
    if (go_effect_toxicosis) go_effect_toxicosis->SetActive(false);
}

void BaseAnimal::Update() {
    // The drain is per frame, so it also runs while the game time stands still.
    if (InWater()) cntdown_lifetime -= kWaterDrainPerFrame;
    cntdown_lifetime -= float(Engine::Time::deltaTime());
    if (cntdown_lifetime < 0) DespawnThis();
}

// Probes two spots, 0.4 below and 0.3 above the centre, and either one is enough, so an animal
// standing half in water counts as in it.
bool BaseAnimal::InWater() const {
    const glm::vec2 p = Position2D();
    const uint32_t water = LayermaskMgr::maskWater();
    return Engine::Physics2D::Raycast(p + glm::vec2(0, -0.4f), {0, 0}, 0.01f, water) ||
           Engine::Physics2D::Raycast(p + glm::vec2(0, 0.3f), {0, 0}, 0.6f, water);
}

void BaseAnimal::ResetLifetime() {
    // A poisoned animal keeps its short countdown, so biting prey does not save it.
    if (isToxicosis) return;
    cntdown_lifetime = lifeTime + Engine::Random::Range(-1.0f, 1.0f);
}

void BaseAnimal::Poison() {
    // Further poison changes nothing; otherwise each contact would draw a new 2 to 5 s and could
    // put off the death.
    if (isToxicosis) return;
    if (go_effect_toxicosis) go_effect_toxicosis->SetActive(true);
    isToxicosis = true;
    cntdown_lifetime = Engine::Random::Range(2.0f, 5.0f);
}

void BaseAnimal::OnContact(const Engine::Collision2D& collision) { AnimalContact(collision); }

// Returns whether the animal is still active afterwards, so that a derived class can stop handling
// the contact once it is gone.
bool BaseAnimal::AnimalContact(const Engine::Collision2D& collision) {
    Engine::GameObject* other = collision.gameObject;
    if (other->CompareTag(Tags::ElementTag_petFood)) {
        // Food gives the whole life back, poisoned or not.
        cntdown_lifetime = lifeTime;
        Despawn(other);
    } else if (other->CompareTag(Tags::ElementTag_Fire) || other->CompareTag(Tags::ElementTag_Acid) ||
               other->CompareTag(Tags::ElementTag_Thunder)) {
        PsychicDustMgr* mgr = PsychicDustMgr::instance;
        // At 750 counted elements the animal dies without leaving ash, which keeps the total
        // within the limit.
        if (mgr && mgr->cnt_dot_element < GameConfig::LIMIT_DOT_ELEMENT) {
            mgr->SpawnElement(DotElementType::Ash, Position2D(), glm::quat(1, 0, 0, 0), true);
        }
        DespawnThis();
        return false;
    } else if (other->CompareTag(Tags::ElementTag_Toxic) || other->CompareTag(Tags::ElementTag_Virus)) {
        // The toxic body is used up even when the animal is already poisoned.
        Despawn(other);
        Poison();
    }
    return gameObject()->activeInHierarchy();
}

void BaseAnimal::Face(bool right) {
    const glm::vec3 s = transform()->localScale();
    // An x scale of 1 faces left and -1 faces right. Any other x scale is overwritten, while y and
    // z are kept.
    transform()->SetLocalScale({right ? -1.0f : 1.0f, s.y, s.z});
}

glm::vec2 BaseAnimal::Position2D() const {
    const glm::vec3 p = transform()->position();
    return {p.x, p.y};
}

bool BaseAnimal::WallRay(glm::vec2 direction, float length) const {
    return static_cast<bool>(Engine::Physics2D::Raycast(Position2D(), direction, length, LayermaskMgr::maskSolid()));
}

void BaseAnimal::SetVelocity(glm::vec2 v) {
    if (m_rigibody2d) m_rigibody2d->SetVelocity(v);
}

void BaseAnimal::PlayFromStart(std::string_view state, int layer) {
    if (m_animator) m_animator->Play(state, layer, 0);
}

void BaseAnimal::Play(std::string_view state) {
    if (m_animator) m_animator->Play(state);
}

glm::vec2 BaseAnimal::DrawFreeDirection() const {
    glm::vec2 d{0, 0};
    // Stops at the first direction without a wall within 0.3. If all five tries are blocked, the
    // last one is returned, so the result is not certain to be free. Its length varies from 0 to
    // 1.
    for (int i = 0; i < kFreeDirectionTries; ++i) {
        d = Engine::Random::InsideUnitCircle();
        if (!WallRay(d, kFreeDirectionRay)) break;
    }
    return d;
}

Engine::Transform* BaseAnimal::PickFrom(const std::vector<Engine::Transform*>& list) {
    if (list.empty()) return nullptr;
    // The upper bound is exclusive for integers, so the index stays within the list; the empty
    // list has been dealt with above.
    return list[size_t(Engine::Random::Range(0, int(list.size())))];
}

// Picks a random piece, not the nearest; whether it can be reached is tested later, in
// ieChaseFood.
Engine::Transform* BaseAnimal::FindPetFood() {
    PsychicDustMgr* mgr = PsychicDustMgr::instance;
    return mgr ? PickFrom(mgr->listPetFoods) : nullptr;
}

bool BaseAnimal::IsLive(const Engine::ObjectRef<Engine::Transform>& t) {
    // Food that was eaten may still exist as an inactive object, so a valid reference alone is not
    // enough.
    return t && t->gameObject()->activeInHierarchy();
}

// True means left. A wall within 1 unit on one side sends the animal to the other; with both sides
// open, draws of 0 to 49 out of 0 to 99 choose left. When blocked is set, the result has no
// meaning.
bool BaseAnimal::ChooseSide(bool& blocked) const {
    const bool right = WallRay({1, 0}, 1.0f);
    const bool left = WallRay({-1, 0}, 1.0f);
    blocked = right && left;
    if (right) return true;
    if (left) return false;
    return Engine::Random::Range(0, 100) < 50;
}

// Each pass follows the current target until it is lost, then picks another. The pointer must stay
// valid while the coroutine runs, and restartMove is taken by value so that it lives in the
// coroutine's own frame.
Engine::Routine BaseAnimal::ieChaseFood(ChaseSettings s, Engine::Coroutine* corouMove,
                                        std::function<Engine::Routine()> restartMove) {
    Engine::ObjectRef<Engine::Transform> target;
    while (true) {
        while (IsLive(target)) {
            if (corouMove->IsRunning()) {
                Play("Run");
                StopCoroutine(*corouMove);
                // The empty handle is what later tells the code below to start wandering again; a
                // stopped but still set handle would leave the animal standing.
                corouMove->Reset();
            }
            const glm::vec3 tp = target->position();
            const glm::vec2 d = glm::vec2(tp.x, tp.y) - Position2D();
            const float distance = glm::length(d);
            if (distance < kMinAimDistance) {
                // On top of the food: no direction to head in; the contact eats it.
                co_await Engine::WaitForSeconds{s.step};
                continue;
            }
            // Gives up when a wall lies between or the food is more than 1 unit above, out of
            // reach for a walker.
            if (WallRay(d / distance, distance) || d.y > 1.0f) {
                target.Reset();
                break;
            }
            // Dividing by the distance leaves a pure direction: an offset of (0.6, 0.8) at speed
            // 1.5 gives a velocity of (0.9, 1.2).
            const glm::vec2 v = d / distance * Engine::Random::Range(s.minSpeed, s.maxSpeed);
            SetVelocity(v);
            FaceByVelocityX(v.x);
            co_await Engine::WaitForSeconds{s.step};
        }
        target = FindPetFood();
        // Runs only if the chase had stopped the wandering, so a second copy is not started.
        if (!*corouMove) *corouMove = StartCoroutine(restartMove());
        co_await Engine::WaitForSeconds{Engine::Random::Range(0.2f, 0.35f)};
    }
}

// Repeats walk, rest and perhaps strike; the settings carry what differs between the animals.
// Equal bounds for the first wait are used as they are, without a random draw.
Engine::Routine BaseAnimal::ieStrikerMove(StrikerSettings s) {
    co_await Engine::WaitForSeconds{s.firstWaitMin == s.firstWaitMax ? s.firstWaitMin
                                                                      : Engine::Random::Range(s.firstWaitMin, s.firstWaitMax)};
    while (true) {
        bool blocked = false;
        const bool left = ChooseSide(blocked);
        if (blocked) {
            Play("Idle");
            co_await Engine::WaitForSeconds{1.0f};
            continue;
        }
        PlayFromStart(s.walkState);
        Face(!left);
        // The limit is redrawn before each step, giving 5 to 9 steps to the left and 4 to 7 to the
        // right.
        for (int i = 0; i < (left ? Engine::Random::Range(5, 10) : Engine::Random::Range(4, 8)); ++i) {
            const float y = Engine::Random::Range(0.4f, 0.6f);
            const float speed = Engine::Random::Range(s.speedMin, s.speedMax);
            SetVelocity(glm::normalize(glm::vec2(left ? -5.0f : 5.0f, y)) * speed);
            co_await Engine::WaitForSeconds{0.3f};
        }
        Play("Idle");
        co_await Engine::WaitForSeconds{Engine::Random::Range(s.restMin, s.restMax)};
        // Draws run from 0 to 99 and the comparison includes the bound, so a strikeAtMost of 30
        // strikes in 31 of 100 cases.
        if (Engine::Random::Range(0, 100) <= s.strikeAtMost) {
            const bool roar = s.canRoar && Engine::Random::Range(0, 100) < 30;
            PlayFromStart(roar ? "Roar" : "Attack");
            // Leaves the strike clip time to play before the next walk replaces it.
            co_await Engine::WaitForSeconds{Engine::Random::Range(s.strikeWaitMin, s.strikeWaitMax)};
        }
    }
}

// Collects the victims before despawning any, so the hits are not changed while they are being
// read. A missing point means no bite.
void BaseAnimal::Bite(Engine::Transform* point, std::initializer_list<std::string_view> spared) {
    if (!point) return;
    const glm::vec3 at = point->position();
    // Nearest first; the biter itself is no victim, and a body with two colliders counts once.
    std::vector<Engine::GameObject*> victims;
    for (const Engine::Collider2DRef& hit :
         Engine::Physics2D::OverlapCircleAll({at.x, at.y}, 0.15f, LayermaskMgr::maskAnimal())) {
        Engine::GameObject* go = hit.gameObject();
        if (!go || go == gameObject() || std::find(victims.begin(), victims.end(), go) != victims.end()) continue;
        victims.push_back(go);
    }
    if (victims.empty()) return;
    // Any victim in reach renews the life, even one that is spared below.
    ResetLifetime();
    for (size_t i = 0; i < victims.size(); ++i) {
        // The nearest is always chosen, each other one in 10 of 100 cases (draws 0 to 9). A spared
        // nearest victim keeps its place, so the sure bite does not pass to the next.
        const bool bitten = i == 0 || Engine::Random::Range(0, 100) <= 9;
        bool spare = false;
        for (std::string_view tag : spared) spare = spare || victims[i]->CompareTag(tag);
        if (bitten && !spare) Despawn(victims[i]);  // no ash
    }
}
