/*
 * Runs the life box's screen, where the player picks an element or the eraser and PsychicDustMgr
 * is told of the choice. GetAllComponents collects the buttons into dictButtonElement, and
 * SetUIEvents binds handlers to what it found, so it has to come second. Locked elements are
 * listed in GameConfig, and a rewarded ad removes the entry before the element is selected. The
 * current choice is not stored in a field here: it shows in which button's "active" object is
 * switched on.
 */
#include "MainGame/Scripts/UI/UIGameplayPsychic.h"

#include <algorithm>

#include "Engine/Animation/Animator.h"
#include "Engine/Animation/AnimatorController.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UISystem.h"
#include "MainGame/Scripts/Config/GameConfig.h"
#include "MainGame/Scripts/GameLogic/PsychicDustMgr.h"
#include "MainGame/Scripts/Manager/GameAdsMgr.h"
#include "MainGame/Scripts/Manager/GameEvents.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Manager/PopupMgr.h"
#include "MainGame/Scripts/UI/PopupConfirmClear.h"

namespace {

using D = DotElementType;

PopupMgr* Popups() { return GameMgr::instance ? GameMgr::instance->popupMgr.get() : nullptr; }

// Searches the list in GameConfig on each call, so an unlock made by OnElementButton counts from
// the next click on.
bool IsLocked(DotElementType kind) {
    const auto& locked = GameConfig::elementLifeBoxLock();
    return std::find(locked.begin(), locked.end(), kind) != locked.end();
}

void SetActive(Engine::GameObject* object, bool on) {
    if (object) object->SetActive(on);
}

} // namespace

// The child name cannot be worked out from the kind, as Vapor sits on bt_cloud and Ladybug on
// bt_bug, so each button needs its own entry. The table is built on the first call and shared
// afterwards.
const std::vector<UIGameplayPsychic::ElementButton>& UIGameplayPsychic::ButtonTable() {
    static const std::vector<ElementButton> table{
        {D::Water, "bt_water"},         {D::Fire, "bt_fire"},           {D::Stone, "bt_stone"},
        {D::Male, "bt_male"},           {D::Female, "bt_female"},       {D::Ladybug, "bt_bug"},
        {D::Bird, "bt_bird"},           {D::SeedTree, "bt_seed"},       {D::GunPowder, "bt_gunpowder"},
        {D::Vapor, "bt_cloud"},         {D::GoldFish, "bt_goldfish"},   {D::SeedGrass, "bt_grassSeed"},
        {D::FlowerSeed, "bt_flowerSeed"}, {D::Bomb, "bt_bomb"},         {D::Dog, "bt_dog"},
        {D::Cat, "bt_cat"},             {D::Chicken, "bt_chicken"},     {D::Dinosaur, "bt_dinosaur"},
        {D::Shark, "bt_shark"},         {D::PetFood, "bt_petFood"},     {D::Acid, "bt_acid"},
        {D::Toxic, "bt_toxic"},         {D::LianaSeed, "bt_lianaSeed"}, {D::Thunder, "bt_thunder"},
        {D::Tiger, "bt_tiger"},         {D::Virus, "bt_virus"},
    };
    return table;
}

// Comes to half the count, rounded up, plus one spare column. For 26 buttons it is 0 + 14 and for
// 25 it is 1 + 13, so both give 14 columns, or 2730 at spacing 195.
float UIGameplayPsychic::StripWidth(int n, float spacing) { return spacing * float(n % 2 + (n + 2) / 2); }

void UIGameplayPsychic::VisitFields(Engine::FieldVisitor& v) {
    BaseUI::VisitFields(v);
    v.Field("spacing_item", spacing_item);
    v.Resource("toastController", toastController);
}

void UIGameplayPsychic::GetAllComponents() {
    BaseUI::GetAllComponents();
    // Pointers from an earlier run are dropped, so a button that is no longer found does not stay
    // in the map.
    dictButtonElement.clear();
    Engine::Transform* content = FindPart("ContentElement");
    if (content) {
        for (const ElementButton& entry : ButtonTable()) {
            Engine::Transform* t = content->Find(entry.childName);
            // A table entry whose child or Button is missing is left out, and the other methods
            // then work without that element.
            if (auto* b = t ? t->gameObject()->GetComponent<Engine::Button>() : nullptr) dictButtonElement[entry.kind] = b;
        }
        if (auto* rt = content->gameObject()->GetComponent<Engine::RectTransform>()) {
            // Sized by the buttons actually found, not by the length of the table.
            rt->SetSizeDelta({StripWidth(int(dictButtonElement.size()), spacing_item), rt->sizeDelta().y});
        }
    }
    bt_clear = FindPart<Engine::Button>("bt_clear");
    bt_eraser = FindPart<Engine::Button>("bt_eraser");
    bt_pause = FindPart<Engine::Button>("bt_pause");
    if (Engine::Transform* toast = FindPart("Toast")) {
        go_toast = toast->gameObject();
        txt_toast = FindPart<Engine::Text>("txt_content");
        animator_toast = go_toast->GetComponent<Engine::Animator>();
        // The animator keeps the controller it has when no toastController is set.
        if (animator_toast && toastController) animator_toast->SetController(toastController);
    }
    rectFloorPoint = FindPart<Engine::RectTransform>("floorPoint");
    // Sets the badges from the lock list as it stands now. A later unlock hides its own badge in
    // the reward callback.
    for (auto& [kind, button] : dictButtonElement) {
        if (Engine::Transform* badge = button->transform()->Find("go_ads")) badge->gameObject()->SetActive(IsLocked(kind));
    }
}

void UIGameplayPsychic::SetUIEvents() {
    BaseUI::SetUIEvents();
    for (auto& [kind, button] : dictButtonElement) {
        // A structured binding cannot be captured by a lambda in C++17, so the kind is copied into
        // a plain variable first.
        const DotElementType k = kind;
        button->onClick.Add([this, k] { OnElementButton(k); });
    }
    if (bt_eraser) bt_eraser->onClick.Add([this] { OnEraserButton(); });
    if (bt_clear) {
        bt_clear->onClick.Add([] {
            PopupMgr* popups = Popups();
            Engine::GameObject* popup = popups ? popups->ShowPopup(PopupName::PopupConfirmClear, CanvasType::CanvasPopupGeneral) : nullptr;
            if (auto* confirm = popup ? popup->GetComponent<PopupConfirmClear>() : nullptr) {
                // The box is cleared only from the popup's confirm button. Neither callback
                // captures this screen, so both can run without it.
                confirm->SetCallbackButtonConfirm([] {
                    GameAdsMgr::ShowInter(nullptr);
                    if (PsychicDustMgr::instance) PsychicDustMgr::instance->ClearAll();
                });
            }
        });
    }
    if (bt_pause) {
        bt_pause->onClick.Add([] {
            if (GameMgr::instance && GameMgr::instance->gameEvents) GameMgr::instance->gameEvents->onPauseGame.Invoke();
            if (PopupMgr* popups = Popups()) popups->ShowPopup(PopupName::PopupPause, CanvasType::CanvasPopupGeneral);
        });
    }
}

void UIGameplayPsychic::OnEnable() {
    BaseUI::OnEnable();
    AlignFooterWithBanner();
    if (GameMgr::instance && rectFloorPoint) {
        Engine::ObjectRef<Engine::GameObject> self(gameObject());
        // The anchor is read after a short delay, and the screen may be gone by then. The
        // reference is tested first because rectFloorPoint is itself a member of the screen.
        GameMgr::instance->DelayActionUseCoroutine(0.1f, [this, self] {
            if (!self || !rectFloorPoint || !PsychicDustMgr::instance) return;
            Engine::UISystem::UpdateLayout();  // the anchor where the screen lays it out now
            const glm::vec3 p = rectFloorPoint->transform()->position();
            PsychicDustMgr::instance->ResizeRangePlay({p.x, p.y});
        });
    }
    // Removes the marks only; PsychicDustMgr is not told to drop its selection.
    ClearMarks();
    SetActive(go_toast, false);
}

// The mark lies one level down, under the button's first child, so a button with no children is
// turned away before GetChild(0).
Engine::GameObject* UIGameplayPsychic::Mark(Engine::Button* button) const {
    if (!button || button->transform()->childCount() == 0) return nullptr;
    Engine::Transform* t = button->transform()->GetChild(0)->Find("active");
    return t ? t->gameObject() : nullptr;
}

void UIGameplayPsychic::ClearMarks() {
    for (auto& [kind, button] : dictButtonElement) SetActive(Mark(button), false);
    SetActive(Mark(bt_eraser), false);
}

// Reads the answer from the mark itself. A kind without a button, or a button without a mark,
// counts as not marked.
bool UIGameplayPsychic::IsMarked(DotElementType kind) const {
    auto it = dictButtonElement.find(kind);
    const Engine::GameObject* mark = it == dictButtonElement.end() ? nullptr : Mark(it->second);
    return mark && mark->activeSelf();
}

bool UIGameplayPsychic::IsEraserMarked() const {
    const Engine::GameObject* mark = Mark(bt_eraser);
    return mark && mark->activeSelf();
}

void UIGameplayPsychic::ShowToast(const std::string& _content) {
    if (!go_toast) return;
    go_toast->SetActive(true);
    // Played from time 0, so a toast requested while another is showing starts over with the new
    // text.
    if (animator_toast) animator_toast->Play("show", 0, 0);
    if (txt_toast) txt_toast->SetText(_content);
}

// Element marks go off and the eraser's goes on, which keeps at most one choice marked across both
// groups.
void UIGameplayPsychic::OnEraserButton() {
    if (PsychicDustMgr::instance) PsychicDustMgr::instance->SelectEraser();
    for (auto& [kind, button] : dictButtonElement) SetActive(Mark(button), false);
    SetActive(Mark(bt_eraser), true);
    ShowToast("Eraser");
}

// Leads to one of three results: an unlocked element is selected at once, a locked one without a
// ready ad brings up a message, and otherwise selection waits for the reward.
void UIGameplayPsychic::OnElementButton(DotElementType kind) {
    if (!IsLocked(kind)) {
        SelectUnlocked(kind);
        return;
    }
    if (!GameAdsMgr::IsRewardReady()) {
        if (PopupMgr* popups = Popups()) popups->ShowPopupText("Video Not Available!", CanvasType::CanvasPopupGeneral);
        return;
    }
    Engine::ObjectRef<Engine::GameObject> self(gameObject());
    GameAdsMgr::ShowReward([this, self, kind] {
        auto& locked = GameConfig::elementLifeBoxLock();
        // Uses only the shared list and the captured kind, so the unlock holds even if the screen
        // has been destroyed. If the kind is no longer listed, nothing is erased.
        locked.erase(std::remove(locked.begin(), locked.end(), kind), locked.end());
        if (!self) return;
        auto it = dictButtonElement.find(kind);
        if (it != dictButtonElement.end()) {
            if (Engine::Transform* badge = it->second->transform()->Find("go_ads")) badge->gameObject()->SetActive(false);
        }
        SelectUnlocked(kind);
    });
}

// Shared end of the direct and the rewarded path. ClearMarks also takes the eraser's mark off
// before the new one is set.
void UIGameplayPsychic::SelectUnlocked(DotElementType kind) {
    ClearMarks();
    auto it = dictButtonElement.find(kind);
    if (it != dictButtonElement.end()) SetActive(Mark(it->second), true);
    if (PsychicDustMgr::instance) PsychicDustMgr::instance->SelectElement(kind);
    const std::string* name = GameConfig::dictNameLifeBoxElement().Find(kind);
    // An element without an entry in the name table is shown under its enum name.
    ShowToast(name ? *name : std::string(EnumNames::ToString(kind)));
}
