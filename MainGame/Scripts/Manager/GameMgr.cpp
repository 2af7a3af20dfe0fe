#include "MainGame/Scripts/Manager/GameMgr.h"

#include <exception>

#include "Engine/Core/Debug.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Runtime/RealTimeTimer.h"
#include "Engine/Scene/GameObject.h"
#include "MainGame/Scripts/Manager/GameEvents.h"
#include "MainGame/Scripts/Manager/GeneralVariables.h"
#include "MainGame/Scripts/Manager/RemoteConfigMgr.h"
#include "MainGame/Scripts/Utils/UltilsFuntion.h"

GameMgr::GameMgr() = default;

GameMgr::~GameMgr() {
    if (instance == this) instance = nullptr;
}

void GameMgr::Awake() {
    instance = this;
    DontDestroyOnLoad(gameObject());
    CreateCoreManagers();
}

void GameMgr::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GameMgr::CreateCoreManagers() {
    if (!generalVariables) generalVariables = std::make_unique<GeneralVariables>(this);
    if (!gameEvents) gameEvents = std::make_unique<GameEvents>(this);
    if (!remoteConfigMgr) remoteConfigMgr = std::make_unique<RemoteConfigMgr>(this);
}

void GameMgr::DelayAction(float timedelay, Action callback) {
    Engine::RealTimeTimer::After(timedelay, [callback = std::move(callback)] {
        if (!callback) return;
        try {
            callback();
        } catch (const std::exception& e) {
            Engine::Debug::LogError(std::string("DelayAction: ") + e.what());
        } catch (...) {
            Engine::Debug::LogError("DelayAction: unknown failure");
        }
    });
}

Engine::Coroutine GameMgr::DelayActionUseCoroutine(float timedelay, Action callback) {
    return StartCoroutine(ieDelayAction(timedelay, std::move(callback)));
}

Engine::Routine GameMgr::ieDelayAction(float timedelay, Action callback) {
    co_await Engine::WaitForSeconds{timedelay};
    if (callback) callback();
}

void GameMgr::WaitEndOfFrame(Action callback) { StartCoroutine(ieWaitEndOfFrame(std::move(callback))); }

Engine::Routine GameMgr::ieWaitEndOfFrame(Action callback) {
    co_await Engine::WaitForEndOfFrame{};
    if (callback) callback();
}

void GameMgr::LoadObjectAsync(std::string path, LoadDoneAction callbackLoadDone) {
    StartCoroutine(ieLoadObjectAsync(std::move(path), std::move(callbackLoadDone)));
}

Engine::Routine GameMgr::ieLoadObjectAsync(std::string path, LoadDoneAction callbackLoadDone) {
    auto request = Engine::Resources::LoadAsync<Engine::GameObject>(path);
    while (!request->isDone()) co_await Engine::WaitForNextFrame{};
    if (callbackLoadDone) callbackLoadDone(request);
}

float GameMgr::ConvertAngle(float _angle) { return UltilsFuntion::NormalizeAngle(_angle, -180.0f); }

void GameMgr::SetReportLoadAsyncDone(int value) {
    _totalLoadAsync = value;
    if (value == 0) LoadDone();
}

void GameMgr::LoadDone() {
    // The load-done step of start-up (view size, first-play mark, home screen) is built with
    // the screens; nothing else runs here yet.
}
