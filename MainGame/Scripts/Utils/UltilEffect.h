#pragma once
#include <functional>
#include <string>

#include "Engine/Scene/Routine.h"

class GameMgr;

namespace Engine {
class Text;
class WorldText;
} // namespace Engine

// Count-up effects on text labels, run as routines of the given GameMgr.
class UltilEffect {
public:
    // Read by nothing; kept for the templates' sake.
    static inline float posZParticlle = -3;

    explicit UltilEffect(GameMgr* _gamemgr) : gameMgr(_gamemgr) {}

    GameMgr* gameMgr;

    // Writes `fomattext` with "{0}" replaced by the counted value into the label: `steps` =
    // min(targetValue − startValue, limitsplit) values spaced timeEffect / steps game seconds
    // apart (rounded half to even), then targetValue. With steps ≤ 0 only targetValue is
    // written. `actiontick` runs after each counted value. Ends early if the label goes.
    Engine::Coroutine EffectIncreaseText(Engine::Text* _txt, int startValue, int targetValue, float timeEffect,
                                         int limitsplit, std::string fomattext,
                                         std::function<void()> actiontick = nullptr);
    Engine::Coroutine EffectIncreaseText(Engine::WorldText* _txt, int startValue, int targetValue, float timeEffect,
                                         int limitsplit, std::string fomattext,
                                         std::function<void()> actiontick = nullptr);

    // The value written at step i of `steps`.
    static int StepValue(int startValue, int targetValue, int steps, int i);
    // `format` with every "{0}" replaced by the value.
    static std::string FormatValue(const std::string& format, int value);
};
