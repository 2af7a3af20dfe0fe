/*
 * Drives a chicken with two coroutines: one wanders, the other looks for food. They are tied
 * together by corouMove, the handle of the wandering routine, which the food routine receives
 * along with a way to start a new one. The wandering loop picks a side on each round, then flies
 * or runs in short timed steps that each set a new velocity.
 */
#include "MainGame/Scripts/DotElement/ChickenElement.h"

#include <glm/geometric.hpp>

#include "Engine/Scene/Transform.h"
#include "Engine/Core/Random.h"

void ChickenElement::Awake() {
    BaseAnimal::Awake();
    FindAnimator();
}

void ChickenElement::OnEnable() {
    BaseAnimal::OnEnable();
    corouMove = StartCoroutine(ieMove(3.0f));
    StartCoroutine(ieFindFood());
}

void ChickenElement::OnDisable() {
    BaseAnimal::OnDisable();
    StopAllCoroutines();
    corouMove.Reset();
}

Engine::Routine ChickenElement::ieMove(float startDelay) {
    co_await Engine::WaitForSeconds{startDelay};
    while (true) {
        bool blocked = false;
        bool left = ChooseSide(blocked);
        // Waiting here also keeps the loop from turning without a pause while the chicken stays
        // hemmed in.
        if (blocked) {
            Play(Anim_Idle);
            co_await Engine::WaitForSeconds{1.0f};
            continue;
        }
        if (Engine::Random::Range(0, 100) < 30) {
            // Flight: a climb, then a glide, and straight back to the wall rays.
            PlayFromStart(Anim_Fly);
            Face(!left);
            const float side = left ? -1.0f : 1.0f;
            // The bound is drawn anew on each pass, so the climb takes 8 to 12 steps, about 0.64
            // to 0.96 seconds.
            for (int i = 0; i < Engine::Random::Range(8, 13); ++i) {
                const float y = left ? Engine::Random::Range(3.0f, 5.0f) : Engine::Random::Range(1.0f, 2.0f);
                const float speed = Engine::Random::Range(1.3f, 1.6f);
                SetVelocity(glm::normalize(glm::vec2(side, y)) * speed);
                co_await Engine::WaitForSeconds{0.08f};
            }
            for (int i = 0; i < (left ? Engine::Random::Range(9, 11) : Engine::Random::Range(8, 11)); ++i) {
                const float y = Engine::Random::Range(0.0f, 1.0f);
                const float speed = Engine::Random::Range(0.3f, 0.5f);
                SetVelocity(glm::normalize(glm::vec2(side, y)) * speed);
                co_await Engine::WaitForSeconds{0.24f};
            }
            continue;
        }
        // A run of two or three turns, the first against the chosen side.
        const int turns = Engine::Random::Range(2, 4);
        PlayFromStart(Anim_Run);
        for (int t = 0; t < turns; ++t) {
            // The flip comes before the first step, so with left chosen and two turns the chicken
            // runs right, then left.
            left = !left;
            Face(!left);
            for (int k = 0; k < Engine::Random::Range(4, 8); ++k) {
                const float y = Engine::Random::Range(1.0f, 2.0f);
                const float speed = Engine::Random::Range(1.5f, 2.0f);
                // Against an x of 35 the y of 1 to 2 tilts the run by little more than 3 degrees
                // at most.
                SetVelocity(glm::normalize(glm::vec2(left ? -35.0f : 35.0f, y)) * speed);
                co_await Engine::WaitForSeconds{0.3f};
            }
        }
        Play(Anim_Idle);
        co_await Engine::WaitForSeconds{Engine::Random::Range(0.5f, 1.5f)};
    }
}

Engine::Routine ChickenElement::ieFindFood() {
    return ieChaseFood({0.8f, 1.2f, 0.05f}, &corouMove, [this] { return ieMove(0.1f); });
}
