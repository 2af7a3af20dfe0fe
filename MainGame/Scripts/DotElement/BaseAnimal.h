#pragma once
#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "Engine/Scene/Object.h"
#include "Engine/Scene/Routine.h"
#include "MainGame/Scripts/DotElement/BaseDotElement.h"

namespace Engine {
class Animator;
class Rigidbody2D;
class Transform;
} // namespace Engine

// The shared life of every animal: a lifetime that runs down (faster in water), pet food that
// renews it, burning to ash and poisoning. Each kind moves by a routine of its own that sets
// the body's velocity at intervals; the helpers below are what those routines share.
class BaseAnimal : public BaseDotElement {
public:
    float lifeTime = 30.0f;
    float cntdown_lifetime = 0;
    bool isToxicosis = false;
    Engine::GameObject* go_effect_toxicosis = nullptr;

    // Extra life lost per frame while in water, whatever the frame time.
    static constexpr float kWaterDrainPerFrame = 0.08f;
    // A target nearer than this gives no direction to head in.
    static constexpr float kMinAimDistance = 1e-4f;

    void VisitFields(Engine::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnContact(const Engine::Collision2D& collision) override;

    // Unless poisoned: a fresh life of `lifeTime` ± 1.
    void ResetLifetime();

protected:
    // The rules of every animal's contact; subclasses add theirs after it. Returns false when
    // the animal itself is gone.
    bool AnimalContact(const Engine::Collision2D& collision);
    // Poisons once: life cut to 2..5 s, the effect shown.
    void Poison();
    // Whether water lies at the feet or around the body (two point probes).
    bool InWater() const;
    // The templates are drawn facing left.
    void Face(bool right);
    void FaceByVelocityX(float vx) { Face(vx >= 0); }
    glm::vec2 Position2D() const;
    // A wall ray from the animal's position.
    bool WallRay(glm::vec2 direction, float length) const;
    void SetVelocity(glm::vec2 v);
    // Plays a state of the animator from its start (nothing without an animator).
    void PlayFromStart(std::string_view state, int layer = -1);
    void Play(std::string_view state);
    // A point of the unit disc whose wall ray of 0.3 is free; after five blocked draws the last.
    glm::vec2 DrawFreeDirection() const;
    // A uniformly drawn live entry of a manager list, or none.
    static Engine::Transform* PickFrom(const std::vector<Engine::Transform*>& list);
    static bool IsLive(const Engine::ObjectRef<Engine::Transform>& t);

    // Found at creation on the element and its first child (none for birds, bugs and fish).
    Engine::Rigidbody2D* m_rigibody2d = nullptr;
    Engine::Animator* m_animator = nullptr;
    void FindAnimator();

    // The chase of pet food shared by dogs and chickens: while the food is live, reachable
    // (no wall between) and not more than 1 above, head for it; the wandering routine is
    // stopped during a chase and started again with `restartMove` once there is none.
    struct ChaseSettings {
        float minSpeed, maxSpeed, step;
    };
    Engine::Routine ieChaseFood(ChaseSettings s, Engine::Coroutine* corouMove,
                                std::function<Engine::Routine()> restartMove);
    // A uniformly drawn live pet food, or none.
    static Engine::Transform* FindPetFood();

    // The walk of dinosaurs and tigers between their roars and attacks.
    struct StrikerSettings {
        float firstWaitMin, firstWaitMax;
        const char* walkState;
        float speedMin, speedMax;
        float restMin, restMax;
        int strikeAtMost;       // a draw in 0..99 at most this strikes
        bool canRoar;           // dinosaur: a second draw below 30 roars instead
        float strikeWaitMin, strikeWaitMax;
    };
    Engine::Routine ieStrikerMove(StrikerSettings s);
    // The bite at `point`: every other body on the bitten layers; the first always, each
    // further one at a draw of at most 9, none whose tag is spared. Renews the life when
    // anything was hit.
    void Bite(Engine::Transform* point, std::initializer_list<std::string_view> spared);

    // Steps 2 and 3 of the walks: both wall rays of length 1 blocked → none; else true when
    // going left. Sets `blocked`.
    bool ChooseSide(bool& blocked) const;
};
