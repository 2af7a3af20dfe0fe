/*
 * On a key press, reads the playback time of the animator on the same object and logs its
 * fractional part.
 */
#include "MainGame/Scripts/1Test/TestTimeAnim.h"

#include <cmath>
#include <string>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Debug.h"
#include "Engine/Input/Input.h"
#include "Engine/Scene/GameObject.h"

std::optional<float> TestTimeAnim::DebugTimeAnim() {
    const auto* animator = gameObject()->GetComponent<Engine::Animator>();
    if (!animator) {
        Engine::Debug::LogError("DebugTimeAnim: \"" + gameObject()->name() + "\" has no Animator");
        return std::nullopt;
    }
    const float t = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    // The whole part counts finished loops, so 2.75 gives 0.75; floor keeps the result from going
    // negative, as -0.25 also gives 0.75.
    const float loop = t - std::floor(t);
    Engine::Debug::Log(std::to_string(loop));
    return loop;
}

void TestTimeAnim::Update() {
    if (Engine::Input::GetKeyDown(Engine::KeyCode::D)) DebugTimeAnim();
}
