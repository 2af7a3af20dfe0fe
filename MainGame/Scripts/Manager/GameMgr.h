#pragma once
#include <functional>
#include <memory>
#include <string>

#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Routine.h"

namespace Engine {
class Camera;
class GameObject;
template <class T>
class ResourceRequest;
} // namespace Engine

class AudioMgr;
class GameDataMgr;
class GameEvents;
class GeneralVariables;
class InAppReviewMgr;
class NotificationMgr;
class PopupMgr;
class PrefabsMgr;
class RemoteConfigMgr;
class SceneMgr;
class ServerMgr;
class SpriteMgr;
class TutorialMgr;
class UIBoundary;
class UIMgr;
class XMLMgr;

// The root component of the game's scene and its service locator: it owns the shell's managers
// for the whole run and runs timed actions for plain objects that cannot run routines.
class GameMgr : public Engine::Behaviour {
public:
    using Action = std::function<void()>;
    using LoadDoneAction = std::function<void(const std::shared_ptr<Engine::ResourceRequest<Engine::GameObject>>&)>;

    GameMgr();
    ~GameMgr() override;

    static inline GameMgr* instance = nullptr;

    // Set by the scene (found by name under this object when the scene leaves them empty).
    UIBoundary* uIBoundary = nullptr;
    Engine::GameObject* sandboxObject = nullptr;
    // Created by the creation step, in this order of fields; owned here for the run.
    std::unique_ptr<GeneralVariables> generalVariables;
    std::unique_ptr<AudioMgr> audioMgr;
    std::unique_ptr<PopupMgr> popupMgr;
    std::unique_ptr<SceneMgr> sceneMgr;
    std::unique_ptr<GameEvents> gameEvents;
    std::unique_ptr<XMLMgr> xmlMgr;
    std::unique_ptr<TutorialMgr> tutorialMgr;
    std::unique_ptr<GameDataMgr> gameDataMgr;
    std::unique_ptr<UIMgr> uiMgr;
    std::unique_ptr<PrefabsMgr> prefabMgr;
    std::unique_ptr<NotificationMgr> notificationMgr;
    std::unique_ptr<ServerMgr> serverMgr;
    std::unique_ptr<RemoteConfigMgr> remoteConfigMgr;
    std::unique_ptr<InAppReviewMgr> inAppReviewMgr;
    SpriteMgr* spriteMgr = nullptr;
    // Set by the scene.
    Engine::Camera* mainCamera = nullptr;

    void Awake() override;
    void OnDestroy() override;
    void VisitFields(Engine::FieldVisitor& v) override;

    // Runs `callback` once after `timedelay` seconds of real time; not held by a pause and not
    // tied to any component. A failure inside `callback` is logged.
    static void DelayAction(float timedelay, Action callback);
    // Runs `callback` once after `timedelay` seconds of game time, as a routine of GameMgr.
    Engine::Coroutine DelayActionUseCoroutine(float timedelay, Action callback);
    // The routine behind DelayActionUseCoroutine, not started.
    static Engine::Routine ieDelayAction(float timedelay, Action callback);
    // Runs `callback` at the end of the current frame, after drawing.
    void WaitEndOfFrame(Action callback);
    // Loads the resource at `path` asynchronously and hands the finished request over.
    void LoadObjectAsync(std::string path, LoadDoneAction callbackLoadDone);

    // The angle folded into [-180, 180]; the fraction stays. Defined for every input.
    static float ConvertAngle(float _angle);

    int ReportLoadAsyncDone() const { return _totalLoadAsync; }
    // Writing 0 runs the load-done step.
    void SetReportLoadAsyncDone(int value);

    // Start-up steps.
    void InitAdsLib();
    void Setresolution(float percentDefResolution);
    void SetGameConfig();
    void OnSplashFinished();

    // Whether this component started the shell (false for a second copy of the scene).
    bool isPrimary() const { return isPrimary_; }

private:
    static Engine::Routine ieWaitEndOfFrame(Action callback);
    static Engine::Routine ieLoadObjectAsync(std::string path, LoadDoneAction callbackLoadDone);
    void LoadDone();
    void FindSceneParts();

    int _totalLoadAsync = 0;
    bool isPrimary_ = false;
    bool splashHandlerAdded_ = false;
};
