/*
 * Gives weapon tests an animator built from a short list of states, with helpers that tell whether
 * a state is playing and what the game time is. AddAnimator writes the states out as controller
 * JSON, parses it and attaches the result to the template.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Engine/Animation/Animator.h"
#include "Engine/Animation/AnimatorController.h"
#include "Engine/Core/Time.h"
#include "Tests/MainGame/Weapon/WeaponFixture.h"

namespace WeaponTest {

// Planet weapons that are animated creatures: an animator with named states, each an inline
// clip that may call one event at its start.
class CreatureFixture : public WeaponFixture {
protected:
    struct StateSpec {
        std::string name;
        std::string event;  // empty: none
    };
    static Engine::Animator* AddAnimator(const std::shared_ptr<Engine::GameObject>& t,
                                         const std::vector<StateSpec>& states) {
        // The first state becomes the default, so the list must not be empty. Names go into the
        // JSON unescaped and must not contain quotes or backslashes.
        std::string json = R"({"layers": [{"name": "Base Layer", "defaultState": ")" + states.front().name +
                           R"(", "states": [)";
        for (size_t i = 0; i < states.size(); ++i) {
            if (i) json += ",";
            json += R"({"name": ")" + states[i].name + R"(", "clip": {"length": 1, "loop": false, "events": [)";
            // Without an event name the clip keeps an empty events list.
            if (!states[i].event.empty()) json += R"({"time": 0, "function": ")" + states[i].event + R"("})";
            json += "]}}";
        }
        json += "]}]}";
        auto* animator = t->AddComponent<Engine::Animator>();
        animator->SetController(Engine::AnimatorController::Parse(json));
        return animator;
    }
    static bool Playing(const Engine::GameObject* go, const std::string& state) {
        // Reads layer 0, the one layer AddAnimator creates; the object must have an Animator.
        return go->GetComponent<Engine::Animator>()->GetCurrentAnimatorStateInfo(0).IsName(state);
    }
    static double Now() { return Engine::Time::time(); }
};

} // namespace WeaponTest
