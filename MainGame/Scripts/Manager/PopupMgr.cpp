/*
 * Turns a popup name into a live object: ShowPopup looks up the name's row, loads its template
 * once, spawns an object from SimplePool and parents it to a canvas. HidePopUp and
 * CheckPopupActive hand the same template to the pool to find the object, so they have no effect
 * until that template is loaded. The canvas pointers are found once at construction and every
 * later call relies on them. The preload methods fill the same rows ahead of time, which spares
 * ShowPopup the load.
 */
#include "MainGame/Scripts/Manager/PopupMgr.h"

#include <stdexcept>

#include "Engine/Core/Debug.h"
#include "Engine/Render/Camera.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/RectTransform.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/UI/PopupText.h"
#include "MainGame/Scripts/Utils/SimplePool.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"

using Engine::GameObject;
using Engine::Transform;

namespace {
// Call it after SetParent, because the offsets are measured against the parent's rectangle. With
// anchors stretched to the corners, zero offsets make the object exactly cover its canvas. An
// object without a RectTransform only gets its scale reset.
void FillParent(GameObject* go) {
    go->transform()->SetLocalScale({1, 1, 1});
    if (auto* rt = go->GetComponent<Engine::RectTransform>()) {
        rt->SetAnchoredPosition3D({0, 0, 0});
        rt->SetOffsetMin({0, 0});
        rt->SetOffsetMax({0, 0});
    }
}
} // namespace

// The member gameMgr is set before the body runs, which FindInScene needs for its fallback search.
PopupMgr::PopupMgr(GameMgr* gameMgr) : gameMgr(gameMgr) {
    LoadCanvas();
    LoadPrefabs();
    SetInfoToDict();
}

// Never returns null, so LoadCanvas can chain ->transform() on the result without a check.
GameObject* PopupMgr::FindInScene(const std::string& name) const {
    if (GameObject* go = GameObject::Find(name)) return go;
    // The canvases may sit under GameMgr's own object, not yet active while it starts.
    if (gameMgr) {
        if (Transform* t = TransformUltil::FindTransformRecursive(gameMgr->transform(), name)) return t->gameObject();
    }
    throw std::runtime_error("PopupMgr: no object \"" + name + "\" in the scene");
}

void PopupMgr::LoadCanvas() {
    trCanvasHome = FindInScene("CanvasHome")->transform();
    trCanvasPopupHome = FindInScene("CanvasPopupHome")->transform();
    trCanvasGameplay = FindInScene("CanvasGameplay")->transform();
    trCanvasPopupGameplay = FindInScene("CanvasPopupGameplay")->transform();
    trCanvasPopupGeneral = FindInScene("CanvasPopupGeneral")->transform();
    GameObject* loading = FindInScene("CanvasLoading");
    Transform* first = TransformUltil::FindTransformRecursive(loading->transform(), "firstLoading");
    if (!first) throw std::runtime_error("PopupMgr: no \"firstLoading\" under \"CanvasLoading\"");
    ObjectLoading = first->gameObject();
    // The overlay is switched on here and no method of this class hides it again.
    ObjectLoading->SetActive(true);
}

// Unlike a missing canvas, a missing text template is only logged; ShowPopupText checks for it at
// each call.
void PopupMgr::LoadPrefabs() {
    popupTextPrefab = Engine::Resources::Load<GameObject>("UI/PopupText");
    if (!popupTextPrefab) Engine::Debug::LogError("PopupMgr: the text popup template \"UI/PopupText\" is missing");
}

// Stores paths only; each template stays null until it is first shown or preloaded. A name left
// out here, such as PopupVideoNotAvailable, makes ShowPopup throw.
void PopupMgr::SetInfoToDict() {
    uiPrefabs.Add(PopupName::UIHome, UIInfo("UI/UIHome"));
    uiPrefabs.Add(PopupName::UIGameplay, UIInfo("UI/UIGameplay"));
    uiPrefabs.Add(PopupName::PopupSetting, UIInfo("UI/PopupSetting"));
    uiPrefabs.Add(PopupName::PopupSaveLoad, UIInfo("UI/PopupSaveLoad"));
    uiPrefabs.Add(PopupName::PopupToastElement, UIInfo("UI/PopupToastElement"));
    uiPrefabs.Add(PopupName::PopupLoad, UIInfo("UI/PopupLoad"));
    uiPrefabs.Add(PopupName::PopupConfirmClear, UIInfo("UI/PopupConfirmClear"));
    uiPrefabs.Add(PopupName::PopupConfirmSave, UIInfo("UI/PopupConfirmSave"));
    uiPrefabs.Add(PopupName::PopupRate, UIInfo("UI/PopupRate"));
    uiPrefabs.Add(PopupName::UIGameplayPixelPlanet, UIInfo("UI/UIGameplayPixelPlanet"));
    uiPrefabs.Add(PopupName::PopupPause, UIInfo("UI/PopupPause"));
    uiPrefabs.Add(PopupName::PopupSettingSound, UIInfo("UI/PopupSettingSound"));
    uiPrefabs.Add(PopupName::PopupChangeWeapon, UIInfo("UI/PopupChangeWeapon"));
    // This path and the next differ from their enum names ("GamePlay" with a capital P,
    // "CitySmash" for CityDestroy), so paths cannot be built from the names.
    uiPrefabs.Add(PopupName::UIGameplayPsychic, UIInfo("UI/UIGamePlayPsychic"));
    uiPrefabs.Add(PopupName::UIGameplayCityDestroy, UIInfo("UI/UIGameplayCitySmash"));
    uiPrefabs.Add(PopupName::PopupDelayShowAds, UIInfo("UI/PopupDelayShowAds"));
    uiPrefabs.Add(PopupName::PopupAdsMedium, UIInfo("UI/PopupAdsMedium"));
}

// Returns the stored row itself, not a copy, so that callers can write the loaded template into
// the table.
PopupMgr::UIInfo& PopupMgr::Row(PopupName popupname) {
    UIInfo* row = uiPrefabs.Find(popupname);
    if (!row) throw std::runtime_error("PopupMgr: no screen " + std::string(EnumNames::ToString(popupname)));
    return *row;
}

Transform* PopupMgr::CanvasOf(CanvasType canvasType) const {
    switch (canvasType) {
        case CanvasType::CanvasMainHome: return trCanvasHome;
        case CanvasType::CanvasPopupHome: return trCanvasPopupHome;
        case CanvasType::CanvasGameplay: return trCanvasGameplay;
        case CanvasType::CanvasPopupGameplay: return trCanvasPopupGameplay;
        case CanvasType::CanvasPopupGeneral: return trCanvasPopupGeneral;
    }
    // Reached by a value that has no case above.
    return nullptr;
}

GameObject* PopupMgr::ShowPopup(PopupName popupname, CanvasType canvasType) {
    UIInfo& row = Row(popupname);
    // The template is kept in the row because HidePopUp and CheckPopupActive need this very
    // pointer to ask the pool for the object.
    if (!row.uiPrefab) {
        row.uiPrefab = Engine::Resources::Load<GameObject>(row.uiResoucePath);
        if (!row.uiPrefab) throw std::runtime_error("PopupMgr: the template \"" + row.uiResoucePath + "\" does not load");
    }
    // glm::quat takes w first, so (1, 0, 0, 0) is the identity rotation.
    GameObject* go = SimplePool::Spawn(row.uiPrefab, glm::vec3(0), glm::quat(1, 0, 0, 0));
    Transform* canvas = CanvasOf(canvasType);
    go->transform()->SetParent(canvas, false);
    // Being the last sibling puts the popup over those already open. Objects on CanvasMainHome and
    // CanvasGameplay are not reordered.
    if (canvasType == CanvasType::CanvasPopupHome || canvasType == CanvasType::CanvasPopupGameplay ||
        canvasType == CanvasType::CanvasPopupGeneral) {
        go->transform()->SetAsLastSibling();
    }
    FillParent(go);
    return go;
}

// An unknown name or a template never loaded is ignored quietly, where ShowPopup would throw. One
// call takes down one object, even when several of that popup are up.
void PopupMgr::HidePopUp(PopupName popupname) {
    const UIInfo* row = uiPrefabs.Find(popupname);
    if (!row || !row->uiPrefab) return;
    if (GameObject* go = SimplePool::GetLastActiveobj(row->uiPrefab)) SimplePool::Despawn(go, false);
}

void PopupMgr::ShowPopupText(const std::string& content, CanvasType canvasType) {
    if (!popupTextPrefab) {
        Engine::Debug::LogWarning("PopupMgr: no text popup for \"" + content + "\"");
        return;
    }
    GameObject* go = SimplePool::Spawn(popupTextPrefab, glm::vec3(0), glm::quat(1, 0, 0, 0));
    go->transform()->SetParent(CanvasOf(canvasType), false);
    FillParent(go);
    PopupText* popup = go->GetComponent<PopupText>();
    int showing = 0;
    if (popup) {
        popup->SetContent(content);
        // Each showing gets its own number. If an object is shown at 0 s as number 1 and reused at
        // 1 s as number 2, the timer firing at 1.5 s carries 1, sees 2 and leaves it; the second
        // timer removes it at 2.5 s.
        showing = ++popup->showSerial;
    }
    // Only the timer of the latest showing may take the popup away: a reused popup stays its
    // full time.
    Engine::ObjectRef<GameObject> ref(go);
    // The timer outlives this call, so it holds an ObjectRef and not a raw pointer: the object may
    // be destroyed during the wait.
    GameMgr::DelayAction(kTextPopupSeconds, [ref, showing] {
        GameObject* obj = ref.Get();
        // An inactive popup has already been taken down and must not be despawned a second time.
        if (!obj || !obj->activeSelf()) return;
        PopupText* p = obj->GetComponent<PopupText>();
        // Without a PopupText component there is no number to compare, so the timer despawns the
        // object regardless.
        if (p && p->showSerial != showing) return;
        SimplePool::Despawn(obj, false);
    });
}

// Switches only the home pair; the gameplay pair needs its own call. CanvasPopupGeneral belongs to
// neither pair, so its own active state is untouched by these four methods.
void PopupMgr::ActiveCanvasHome() {
    trCanvasHome->gameObject()->SetActive(true);
    trCanvasPopupHome->gameObject()->SetActive(true);
}

void PopupMgr::DeactiveCanvasHome() {
    trCanvasHome->gameObject()->SetActive(false);
    trCanvasPopupHome->gameObject()->SetActive(false);
}

void PopupMgr::ActiveCanvasGameplay() {
    trCanvasGameplay->gameObject()->SetActive(true);
    trCanvasPopupGameplay->gameObject()->SetActive(true);
}

void PopupMgr::DeactiveCanvasGameplay() {
    trCanvasGameplay->gameObject()->SetActive(false);
    trCanvasPopupGameplay->gameObject()->SetActive(false);
}

// Never loads anything: a row without a template cannot have an object up, so the answer is false.
bool PopupMgr::CheckPopupActive(PopupName popupname) const {
    const UIInfo* row = uiPrefabs.Find(popupname);
    if (!row || !row->uiPrefab) return false;
    GameObject* go = SimplePool::GetLastActiveobj(row->uiPrefab);
    return go && go->activeSelf();
}

// Rows already loaded are skipped. A failed load leaves the row null without an error, the
// callback still runs, and ShowPopup tries that template again.
void PopupMgr::LoadPrefabSync(Action callback) {
    for (auto& entry : uiPrefabs) {
        UIInfo& row = const_cast<UIInfo&>(entry.second);
        if (!row.uiPrefab) row.uiPrefab = Engine::Resources::Load<GameObject>(row.uiResoucePath);
    }
    if (callback) callback();
}

void PopupMgr::LoadPrefabAsync(Action callback) {
    callbackLoadAsyncDone = std::move(callback);
    // The full count is set before the first request, so a load that finishes at once cannot reach
    // zero early. With 17 rows it goes 17, 16 and so on down to 0. Count and callback are shared
    // by the whole run, so one run must end before another starts.
    SetMaxObjectLoadAsync(static_cast<int>(uiPrefabs.size()));
    for (auto& entry : uiPrefabs) {
        const PopupName name = entry.first;
        // The callback captures this, so the manager must outlive the pending loads. A null asset
        // still lowers the count.
        gameMgr->LoadObjectAsync(entry.second.uiResoucePath, [this, name](const auto& request) {
            Row(name).uiPrefab = request->asset();
            SetMaxObjectLoadAsync(_maxojectloadasync - 1);
        });
    }
}

void PopupMgr::SetMaxObjectLoadAsync(int value) {
    _maxojectloadasync = value;
    if (value == 0 && callbackLoadAsyncDone) {
        // The callback is moved out and the member cleared before the call, so it runs once and
        // may itself start a new LoadPrefabAsync without losing the callback stored there. A
        // moved-from std::function has no guaranteed state, hence the explicit null.
        Action done = std::move(callbackLoadAsyncDone);
        callbackLoadAsyncDone = nullptr;
        done();
    }
}

// Loads one template after another, checking each request once per frame, and leaves the counter
// of LoadPrefabAsync alone. The loop's position in uiPrefabs is held across frames, so no rows
// should be added while it runs.
Engine::Routine PopupMgr::ieLoadAsync(Action callback) {
    for (auto& entry : uiPrefabs) {
        auto request = Engine::Resources::LoadAsync<GameObject>(entry.second.uiResoucePath);
        while (!request->isDone()) co_await Engine::WaitForNextFrame{};
        Row(entry.first).uiPrefab = request->asset();
    }
    if (callback) callback();
}

void PopupMgr::SetCanvasHomeRenderCamera() {
    for (Transform* t : {trCanvasHome, trCanvasPopupHome}) {
        if (auto* canvas = t ? t->gameObject()->GetComponent<Engine::Canvas>() : nullptr) {
            canvas->renderMode = Engine::RenderMode::ScreenSpaceCamera;
        }
    }
}
