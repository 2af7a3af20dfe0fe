#pragma once
#include <functional>

#include "Engine/Core/Event.h"

class GameMgr;

// The game-wide event hub. Subscribers add handlers when they become active and remove them when
// they become inactive; raising an event without handlers does nothing. Pause, resume and
// restart always hold the default handlers, which set isPauseGame and the game time scale.
class GameEvents {
public:
    using OnRestartGame = std::function<void()>;
    using OnPauseGame = std::function<void()>;
    using OnResumeGame = std::function<void()>;
    using OnBrushSizeChange = std::function<void(int _size)>;
    using OnEraserSizeChange = std::function<void(int _size)>;
    using OnPumpChange = std::function<void(bool _ison)>;
    using OnSaveToSlot = std::function<void(int _slot)>;
    using OnEventNoPara = std::function<void()>;
    using OnEvent1FloatPara = std::function<void(float para1)>;

    explicit GameEvents(GameMgr* gameMgr);
    GameEvents(const GameEvents&) = delete;
    GameEvents& operator=(const GameEvents&) = delete;

    GameMgr* gameMgr;
    Engine::Event<> onRestart;
    Engine::Event<> onPauseGame;
    Engine::Event<> onResumeGame;
    Engine::Event<int> onBrushSizeChange;
    Engine::Event<int> onEraserSizeChange;
    Engine::Event<bool> onPumpChange;
    Engine::Event<int> onSaveToSlot;
    Engine::Event<> onResetPlanet;
    Engine::Event<> onDespawnAllElement;
    Engine::Event<> onRestartCityDestroy;
    Engine::Event<float> onEarthQuake;

    void AddDefaulEvent();

private:
    void DefaultPause();
    void DefaultResume();
    void DefaultRestart();
    void SetPause(bool paused);
};
