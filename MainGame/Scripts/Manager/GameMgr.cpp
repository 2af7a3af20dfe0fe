/*
 * Builds the shell when the first GameMgr wakes: it claims the static instance, fills in the scene
 * references, creates the managers and waits for the ads splash to finish. OnSplashFinished then
 * sets the load counter to 0, which leads through SetReportLoadAsyncDone to LoadDone, where the
 * view size is measured and the home scene is loaded. A second copy of the object destroys itself
 * before it creates a manager. The delay and load helpers run callbacks later, mostly as routines
 * on this component.
 */
#include "MainGame/Scripts/Manager/GameMgr.h"

#include <exception>

#include "Engine/Core/Debug.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Runtime/RealTimeTimer.h"
#include "Engine/Scene/GameObject.h"
#include <stdexcept>

#include "Engine/Core/Time.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Render/Camera.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/Transform.h"
#include "MainGame/Scripts/Manager/AdsFront.h"
#include "MainGame/Scripts/Manager/AudioMgr.h"
#include "MainGame/Scripts/Manager/GameAdsMgr.h"
#include "MainGame/Scripts/Manager/GameDataMgr.h"
#include "MainGame/Scripts/Manager/GameEvents.h"
#include "MainGame/Scripts/Manager/GeneralVariables.h"
#include "MainGame/Scripts/Manager/InAppReviewMgr.h"
#include "MainGame/Scripts/Manager/NotificationMgr.h"
#include "MainGame/Scripts/Manager/PopupMgr.h"
#include "MainGame/Scripts/Manager/PrefabsMgr.h"
#include "MainGame/Scripts/Manager/PrefsMgr.h"
#include "MainGame/Scripts/Manager/RemoteConfigMgr.h"
#include "MainGame/Scripts/Manager/SceneMgr.h"
#include "MainGame/Scripts/Manager/ServerMgr.h"
#include "MainGame/Scripts/Manager/SpriteMgr.h"
#include "MainGame/Scripts/Manager/TutorialMgr.h"
#include "MainGame/Scripts/Manager/UIMgr.h"
#include "MainGame/Scripts/Manager/XMLMgr.h"
#include "MainGame/Scripts/UI/UIBoundary.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"
#include "MainGame/Scripts/Utils/UltilsFuntion.h"

GameMgr::GameMgr() = default;

GameMgr::~GameMgr() {
    // The check keeps a dying second copy from clearing the pointer to the running shell.
    if (instance == this) instance = nullptr;
}

void GameMgr::VisitFields(Engine::FieldVisitor& v) {
    v.Field("uIBoundary", uIBoundary);
    v.Field("sandboxObject", sandboxObject);
    v.Field("mainCamera", mainCamera);
}

void GameMgr::FindSceneParts() {
    // Looks below this object first and searches by name across the scene only when nothing is
    // found there.
    auto find = [this](std::string_view name) -> Engine::GameObject* {
        if (Engine::Transform* t = TransformUltil::FindTransformRecursive(transform(), name)) return t->gameObject();
        return Engine::GameObject::Find(name);
    };
    // References already filled in through VisitFields win; only empty ones are searched for.
    if (!uIBoundary) {
        if (Engine::GameObject* go = find("uIBoundary")) uIBoundary = go->GetComponent<UIBoundary>();
    }
    if (!sandboxObject) sandboxObject = find("sandboxObject");
    if (!mainCamera) {
        if (Engine::GameObject* go = find("Main Camera")) mainCamera = go->GetComponent<Engine::Camera>();
        // Reached when no object has that name, and also when the object found has no Camera
        // component.
        if (!mainCamera) mainCamera = Engine::Camera::main();
    }
}

void GameMgr::Awake() {
    if (instance && instance != this) {
        // A second copy of the scene: the first shell keeps running, and this copy's objects
        // never start.
        gameObject()->SetActive(false);
        Destroy(gameObject());
        return;
    }
    // Set before the managers are created, so code that runs in their constructors can already
    // reach this object through the static pointer.
    instance = this;
    isPrimary_ = true;
    DontDestroyOnLoad(gameObject());
    FindSceneParts();

    // A constructor that reaches another manager through GameMgr finds only those created above
    // it; the later ones are still null. Moving a line here can therefore break a manager that
    // depends on an earlier one.
    generalVariables = std::make_unique<GeneralVariables>(this);
    popupMgr = std::make_unique<PopupMgr>(this);
    audioMgr = std::make_unique<AudioMgr>(this);
    prefabMgr = std::make_unique<PrefabsMgr>(this);
    sceneMgr = std::make_unique<SceneMgr>(this);
    gameEvents = std::make_unique<GameEvents>(this);
    xmlMgr = std::make_unique<XMLMgr>(this);
    InitAdsLib();
    tutorialMgr = std::make_unique<TutorialMgr>(this);
    gameDataMgr = std::make_unique<GameDataMgr>(this);
    uiMgr = std::make_unique<UIMgr>(this);
    serverMgr = std::make_unique<ServerMgr>(this);
    remoteConfigMgr = std::make_unique<RemoteConfigMgr>(this);
    // NotificationMgr and InAppReviewMgr both start routines on this component from their
    // constructors, so neither can be created before the component is able to run them.
    notificationMgr = std::make_unique<NotificationMgr>(this);
    inAppReviewMgr = std::make_unique<InAppReviewMgr>(this);

    auto spritePrefab = Engine::Resources::Load<Engine::GameObject>("Manager/SpriteMgrPrefab");
    if (!spritePrefab) throw std::runtime_error("GameMgr: the template \"Manager/SpriteMgrPrefab\" is missing");
    Engine::GameObject* sprites = Instantiate(spritePrefab);
    spriteMgr = sprites->GetComponent<SpriteMgr>();
    if (!spriteMgr) throw std::runtime_error("GameMgr: \"Manager/SpriteMgrPrefab\" has no SpriteMgr");
    // spriteMgr is a plain pointer into this object, so the object has to outlive scene changes
    // just as GameMgr does.
    DontDestroyOnLoad(sprites);

    uiMgr->uiBoundary = uIBoundary;
    Setresolution(1);
    // Marks one load as pending. The field is written directly; only the setter with 0 triggers
    // LoadDone.
    _totalLoadAsync = 1;
    PrefsMgr::SetSessionPlay(PrefsMgr::SessionPlay() + 1);

    AdsFront& ads = GameAdsMgr::Front();
    // The splash may be over before this point, and a handler added now would then wait for an
    // event that has already passed. In that case the step runs at once.
    if (ads.IsSplashFinished()) {
        OnSplashFinished();
    } else {
        ads.OnSplashFinished().Add(this, &GameMgr::OnSplashFinished);
        splashHandlerAdded_ = true;
    }
}

void GameMgr::OnDestroy() {
    // The event holds a raw pointer to this object, so the handler must be gone before the object
    // is. The flag stays false in a second copy, which therefore removes nothing.
    if (splashHandlerAdded_) {
        GameAdsMgr::Front().OnSplashFinished().Remove(this, &GameMgr::OnSplashFinished);
        splashHandlerAdded_ = false;
    }
    if (instance == this) instance = nullptr;
}

void GameMgr::InitAdsLib() {
    GameAdsMgr::Front().StartLibrary();
    GameAdsMgr::Init();
}

void GameMgr::Setresolution(float) {
    Engine::Time::SetTargetFrameRate(90);
    Engine::Screen::SetFullScreen(true);
}

void GameMgr::SetGameConfig() {
    if (!mainCamera) return;
    // orthographicSize is half the view height. With size 5 on a 1920 x 1080 screen the height is
    // 10 and the width 10 * 1920 / 1080, about 17.8. Multiplying by the float height first keeps
    // the division out of integer arithmetic, and a screen height of 0 gives width 0.
    generalVariables->screenHeight = 2 * mainCamera->orthographicSize;
    const int h = Engine::Screen::height();
    generalVariables->screenWidth = h > 0 ? generalVariables->screenHeight * Engine::Screen::width() / h : 0;
}

void GameMgr::OnSplashFinished() {
    // Unsubscribing first makes this a one-time step: a second splash event would otherwise load
    // the home scene again.
    if (splashHandlerAdded_) {
        GameAdsMgr::Front().OnSplashFinished().Remove(this, &GameMgr::OnSplashFinished);
        splashHandlerAdded_ = false;
    }
    SetReportLoadAsyncDone(0);
    if (popupMgr->ObjectLoading) popupMgr->ObjectLoading->SetActive(false);
}

void GameMgr::DelayAction(float timedelay, Action callback) {
    // The closure owns the callback, but not what the callback refers to. Since no component's end
    // cancels the timer, the callback must only use objects that still exist when it fires.
    Engine::RealTimeTimer::After(timedelay, [callback = std::move(callback)] {
        if (!callback) return;
        // Stops an exception here, so that it does not travel into the timer code that calls the
        // closure.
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

// The callback is taken by value so that it lives in the routine's own frame; a reference could
// dangle once the routine is suspended. The same holds for the two routines below.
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
    // Checks the request once per frame. The finished request is passed on without a look at its
    // result, so that check belongs to the callback.
    auto request = Engine::Resources::LoadAsync<Engine::GameObject>(path);
    while (!request->isDone()) co_await Engine::WaitForNextFrame{};
    if (callbackLoadDone) callbackLoadDone(request);
}

// The second argument is the lower end of the range: 270 becomes -90.
float GameMgr::ConvertAngle(float _angle) { return UltilsFuntion::NormalizeAngle(_angle, -180.0f); }

void GameMgr::SetReportLoadAsyncDone(int value) {
    _totalLoadAsync = value;
    if (value == 0) LoadDone();
}

void GameMgr::LoadDone() {
    // Measured before the home scene is requested, so the view size is already in generalVariables
    // when that scene starts.
    SetGameConfig();
    if (PrefsMgr::IsFirstPlay()) PrefsMgr::SetIsFirstPlay(false);
    sceneMgr->LoadSceneHome();
    GameAdsMgr::Front().RequestATTIOS();
    if (popupMgr->ObjectLoading) popupMgr->ObjectLoading->SetActive(false);
}
