#pragma once
#include <functional>
#include <memory>
#include <string>

#include "Engine/Scene/Routine.h"
#include "MainGame/Scripts/Manager/CanvasType.h"
#include "MainGame/Scripts/Manager/PopupName.h"
#include "MainGame/Scripts/Utils/OrderedMap.h"

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

class GameMgr;

// Shows and hides the screens and popups on their canvases through the object pool, shows the
// short text messages and switches the home and gameplay canvases.
class PopupMgr {
public:
    using Action = std::function<void()>;

    struct UIInfo {
        explicit UIInfo(std::string path) : uiResoucePath(std::move(path)) {}
        std::shared_ptr<Engine::GameObject> uiPrefab;
        std::string uiResoucePath;
    };

    static constexpr float kTextPopupSeconds = 1.5f;

    // Finds the canvases and the loading overlay (a missing one throws), loads the text
    // popup's template and builds the screen table.
    explicit PopupMgr(GameMgr* gameMgr);

    GameMgr* gameMgr;
    std::shared_ptr<Engine::GameObject> popupTextPrefab;
    Engine::Transform* trCanvasHome = nullptr;
    Engine::Transform* trCanvasPopupHome = nullptr;
    Engine::Transform* trCanvasGameplay = nullptr;
    Engine::Transform* trCanvasPopupGameplay = nullptr;
    Engine::Transform* trCanvasPopupGeneral = nullptr;
    Engine::GameObject* ObjectLoading = nullptr;
    OrderedMap<PopupName, UIInfo> uiPrefabs;
    Action callbackLoadAsyncDone;

    // Spawns the screen's pooled instance and stretches it over the canvas; on the three popup
    // canvases it is drawn on top. A template that does not load throws.
    Engine::GameObject* ShowPopup(PopupName popupname, CanvasType canvasType);
    // Returns the instance last shown of that screen to the pool, if any is up.
    void HidePopUp(PopupName popupname);
    // A short message that goes after 1.5 s of real time, paused or not.
    void ShowPopupText(const std::string& content, CanvasType canvasType);

    void ActiveCanvasHome();
    void DeactiveCanvasHome();
    void ActiveCanvasGameplay();
    void DeactiveCanvasGameplay();
    bool CheckPopupActive(PopupName popupname) const;

    // Preloading of every template (nothing calls these in play).
    void LoadPrefabSync(Action callback);
    void LoadPrefabAsync(Action callback);
    Engine::Routine ieLoadAsync(Action callback);
    int MaxObjectLoadAsync() const { return _maxojectloadasync; }
    void SetMaxObjectLoadAsync(int value);
    void SetCanvasHomeRenderCamera();
    void AddGameEvent() {}

    Engine::Transform* CanvasOf(CanvasType canvasType) const;

private:
    void LoadCanvas();
    void LoadPrefabs();
    void SetInfoToDict();
    UIInfo& Row(PopupName popupname);
    Engine::GameObject* FindInScene(const std::string& name) const;

    int _maxojectloadasync = 0;
};
