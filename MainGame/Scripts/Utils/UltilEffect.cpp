/*
 * Counts a number up in a text label over time. Both public overloads go through one template,
 * which checks host and label and starts the coroutine on the GameMgr. The coroutine writes evenly
 * spaced values with a wait after each, then the exact target.
 */
#include "MainGame/Scripts/Utils/UltilEffect.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Debug.h"
#include "Engine/Effects/WorldText.h"
#include "Engine/Scene/Object.h"
#include "Engine/UI/Text.h"
#include "MainGame/Scripts/Manager/GameMgr.h"

namespace {

// The strings and the callback are taken by value because the coroutine outlives the call that
// starts it. The label is held by reference object and tested after each wait, as it may be
// destroyed meanwhile.
template <class Label>
Engine::Routine ieCountUp(Engine::ObjectRef<Label> label, int startValue, int targetValue, float timeEffect,
                          int limitsplit, std::string format, std::function<void()> tick) {
    // From 0 to 100 with a limit of 20 and 1 second there are 20 steps of 0.05 seconds, showing 0,
    // 5, up to 95, and then 100. A target at or below the start gives no steps, which also avoids
    // dividing by zero.
    const int steps = std::min(targetValue - startValue, limitsplit);
    if (steps > 0) {
        const float stepTime = timeEffect / static_cast<float>(steps);
        for (int i = 0; i < steps; ++i) {
            if (!label) co_return;
            label->SetText(UltilEffect::FormatValue(format, UltilEffect::StepValue(startValue, targetValue, steps, i)));
            if (tick) tick();
            co_await Engine::WaitForSeconds{stepTime};
        }
    }
    if (label) label->SetText(UltilEffect::FormatValue(format, targetValue));
}

template <class Label>
Engine::Coroutine Start(GameMgr* host, Label* label, int startValue, int targetValue, float timeEffect, int limitsplit,
                        std::string format, std::function<void()> tick) {
    if (!host || !label) {
        Engine::Debug::LogError("UltilEffect::EffectIncreaseText: no GameMgr or no label");
        return {};
    }
    return host->StartCoroutine(ieCountUp(Engine::ObjectRef<Label>(label), startValue, targetValue, timeEffect,
                                          limitsplit, std::move(format), std::move(tick)));
}

} // namespace

// Needs steps above zero. From 0 to 10 in 4 steps, step 1 is 2.5 and becomes 2, step 3 is 7.5 and
// becomes 8.
int UltilEffect::StepValue(int startValue, int targetValue, int steps, int i) {
    const float v = static_cast<float>(startValue) +
                    static_cast<float>(i) * static_cast<float>(targetValue - startValue) / static_cast<float>(steps);
    return static_cast<int>(std::nearbyint(v));  // the default rounding: halves to even
}

std::string UltilEffect::FormatValue(const std::string& format, int value) {
    const std::string number = std::to_string(value);
    std::string out;
    out.reserve(format.size() + number.size());
    for (size_t i = 0; i < format.size();) {
        // Near the end compare looks at the fewer characters left, so a cut-off "{0" is copied as
        // it stands.
        if (format.compare(i, 3, "{0}") == 0) {
            out += number;
            i += 3;
        } else {
            out += format[i++];
        }
    }
    return out;
}

Engine::Coroutine UltilEffect::EffectIncreaseText(Engine::Text* _txt, int startValue, int targetValue, float timeEffect,
                                                  int limitsplit, std::string fomattext,
                                                  std::function<void()> actiontick) {
    return Start(gameMgr, _txt, startValue, targetValue, timeEffect, limitsplit, std::move(fomattext), std::move(actiontick));
}

Engine::Coroutine UltilEffect::EffectIncreaseText(Engine::WorldText* _txt, int startValue, int targetValue,
                                                  float timeEffect, int limitsplit, std::string fomattext,
                                                  std::function<void()> actiontick) {
    return Start(gameMgr, _txt, startValue, targetValue, timeEffect, limitsplit, std::move(fomattext), std::move(actiontick));
}
