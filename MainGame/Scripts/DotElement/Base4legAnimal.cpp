/*
 * Runs two coroutines side by side while the animal is enabled: ieMove wanders, and ieFindFood
 * looks for pet food. The chase stops the wandering through corouMove and starts it again when the
 * food is gone, so that just one of them sets the velocity.
 */
#include "MainGame/Scripts/DotElement/Base4legAnimal.h"

#include <glm/geometric.hpp>

#include "Engine/Scene/Transform.h"
#include "Engine/Core/Random.h"

void Base4legAnimal::Awake() {
    BaseAnimal::Awake();
    FindAnimator();
}

void Base4legAnimal::OnEnable() {
    BaseAnimal::OnEnable();
    corouMove = StartCoroutine(ieMove(Engine::Random::Range(2.0f, 3.0f)));
    StartCoroutine(ieFindFood());
}

void Base4legAnimal::OnDisable() {
    BaseAnimal::OnDisable();
    StopAllCoroutines();
    // StopAllCoroutines has ended the wandering, so the handle must not go on naming it.
    corouMove.Reset();
}

Engine::Routine Base4legAnimal::ieMove(float startDelay) {
    co_await Engine::WaitForSeconds{startDelay};
    while (true) {
        bool blocked = false;
        const bool left = ChooseSide(blocked);
        if (blocked) {
            Play(Anim_Idle);
            co_await Engine::WaitForSeconds{1.0f};
            continue;
        }
        PlayFromStart(Anim_Run);
        Face(!left);
        // The limit is drawn anew before each step, which gives 5 to 9 steps of 0.35 s, with short
        // runs likelier than one single draw would make them.
        for (int i = 0; i < Engine::Random::Range(5, 10); ++i) {
            const float y = Engine::Random::Range(2.0f, 5.0f);
            const float speed = Engine::Random::Range(1.0f, 1.5f);
            SetVelocity(glm::normalize(glm::vec2(left ? -5.0f : 5.0f, y)) * speed);
            co_await Engine::WaitForSeconds{0.35f};
        }
        Play(Anim_Idle);
        co_await Engine::WaitForSeconds{Engine::Random::Range(2.0f, 3.0f)};
    }
}

Engine::Routine Base4legAnimal::ieFindFood() {
    // The restarted wandering waits only 0.1 s, not the 2 to 3 s used after enabling.
    return ieChaseFood({1.2f, 1.6f, 0.35f}, &corouMove, [this] { return ieMove(0.1f); });
}
