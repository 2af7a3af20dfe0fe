/*
 * Runs the sandbox's control screen: the element buttons, eraser, pump and tool panel.
 * GetAllComponents finds the parts by name, SetUIEvents wires the buttons, and Start measures the
 * resting positions that the slides need. A click on an element goes through the lock check to
 * SelectUnlocked, which marks the button, tells GridMgr and shows a toast. The pump switch lives
 * in the shared GeneralVariables, and the managers are looked up at each use because they can be
 * absent. Parts that are not found stay null and are skipped.
 */
#include "MainGame/Scripts/UI/UIGameplay.h"

#include <algorithm>
#include <cmath>

#include "Engine/Animation/AnimationEvents.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Animation/AnimatorController.h"
#include "Engine/Core/Debug.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Resources/ComponentRegistry.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Tween/Tweens.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "LibAdsTracking/Scripts/Tracking/AnalyticsLogMgr.h"
#include "MainGame/Scripts/Config/GameConfig.h"
#include "MainGame/Scripts/GameLogic/GridMgr.h"
#include "MainGame/Scripts/GameLogic/GridToolTable.h"
#include "MainGame/Scripts/Manager/AdsFront.h"
#include "MainGame/Scripts/Manager/GameAdsMgr.h"
#include "MainGame/Scripts/Manager/GameDataMgr.h"
#include "MainGame/Scripts/Manager/GameEvents.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Manager/GeneralVariables.h"
#include "MainGame/Scripts/Manager/PopupMgr.h"
#include "MainGame/Scripts/Manager/SpriteMgr.h"
#include "MainGame/Scripts/Manager/UIMgr.h"
#include "MainGame/Scripts/UI/PopupConfirmClear.h"
#include "MainGame/Scripts/UI/ScrollElementEvent.h"
#include "MainGame/Scripts/UI/ToastUIAnimatorEvent.h"
#include "MainGame/Scripts/UI/UIBoundary.h"

namespace {

using ET = ElementType;

void LogEvent(std::string_view name) { LibAds::AnalyticsLogMgr::FireBaseLogEvent(name); }

// Reads the shared lock list on each call, so an element unlocked by OnElementButton counts as
// open at once.
bool IsLocked(ElementType kind)
{
    const auto& locked = GameConfig::elementSandboxLock();
    return std::find(locked.begin(), locked.end(), kind) != locked.end();
}

void SetActive(Engine::GameObject* object, bool on)
{
    if (object) {
        object->SetActive(on);
    }
}

// A null parent gives null, which lets lookups be chained: ButtonPart passes on a first child that
// may not exist.
Engine::GameObject* ChildNamed(Engine::Transform* parent, std::string_view name)
{
    Engine::Transform* t = parent ? parent->Find(name) : nullptr;
    return t ? t->gameObject() : nullptr;
}

float X(const Engine::RectTransform* rt) { return rt ? rt->anchoredPosition().x : 0.0f; }

// The shell's managers, each null until the game manager has made it (and once it is gone):
// every use here goes through these and checks.
PopupMgr* Popups() { return GameMgr::instance ? GameMgr::instance->popupMgr.get() : nullptr; }
GameEvents* Events() { return GameMgr::instance ? GameMgr::instance->gameEvents.get() : nullptr; }
GeneralVariables* Variables() { return GameMgr::instance ? GameMgr::instance->generalVariables.get() : nullptr; }
UIMgr* Screens() { return GameMgr::instance ? GameMgr::instance->uiMgr.get() : nullptr; }
const GameDataMgr* Data() { return GameMgr::instance ? GameMgr::instance->gameDataMgr.get() : nullptr; }
const SpriteMgr* Sprites() { return GameMgr::instance ? GameMgr::instance->spriteMgr : nullptr; }


} // namespace

// Pairs each element with the name of its button under ContentElement. The names must match the
// layout's, since GetAllComponents drops an entry whose child or Button is not found, and that
// element then has no button to click.
const std::vector<UIGameplay::ElementButton>& UIGameplay::ButtonTable()
{
    static const std::vector<ElementButton> table{
        {ET::water, "bt_water"}, {ET::fire, "bt_fire"}, {ET::diamond, "bt_diamond"}, {ET::wood, "bt_wood"},
        {ET::brick, "bt_brick"}, {ET::acid, "bt_acid"}, {ET::sand, "bt_sand"}, {ET::ice, "bt_ice"},
        {ET::snow, "bt_snow"}, {ET::gunpowder, "bt_gunpowder"}, {ET::petrol, "bt_petrol"},
        {ET::methane, "bt_methane"}, {ET::soil, "bt_soil"}, {ET::grassSeed, "bt_grass_seed"},
        {ET::flowerSeed, "bt_flower_seed"}, {ET::lava, "bt_lava"}, {ET::blackHole, "bt_blackhole"},
        {ET::thunder, "bt_thunder"}, {ET::metal, "bt_metal"}, {ET::fireworkPowder, "bt_firework"},
        {ET::candleWick, "bt_candleWick"}, {ET::ant, "bt_ant"}, {ET::neon, "bt_neon"}, {ET::tnt, "bt_tnt"},
        {ET::lianaSeed, "bt_liana_seed"}, {ET::Sodium, "bt_sodium"}, {ET::NaCl, "bt_nacl"}, {ET::fish, "bt_fish"},
        {ET::butterfly, "bt_butterfly"}, {ET::lotusSeed, "bt_lotus_seed"}, {ET::bomb, "bt_bomb"},
        {ET::meteor, "bt_meteor"}, {ET::nuclearBomb, "bt_nuclear"}, {ET::coal, "bt_coal"},
        {ET::grenade, "bt_grenade"}, {ET::liquidNitrogen, "bt_liquidNitrogen"}, {ET::glass, "bt_glass"},
        {ET::flame, "bt_flame"}, {ET::mercury, "bt_mercury"}, {ET::rot, "bt_rot"}, {ET::dryIce, "bt_dryice"},
        {ET::phosphorus, "bt_phosphorus"}, {ET::antimatter, "bt_antimatter"}, {ET::quicklime, "bt_quicklime"},
        {ET::magnet, "bt_magnet"}, {ET::ironFilings, "bt_ironfilings"}, {ET::mushroomSeed, "bt_mushroom"},
        {ET::hyacinthSeed, "bt_hyacinth"}, {ET::uvLamp, "bt_uvlamp"}, {ET::fluorite, "bt_fluorite"},
        {ET::magnesium, "bt_magnesium"},
    };
    return table;
}

// Each component is registered only if its name is not yet known, so an earlier registration is
// kept when this is called again.
void UIGameplay::RegisterType()
{
    if (!Engine::ComponentRegistry::Find("UIGameplay")) {
        Engine::ComponentRegistry::Register<UIGameplay>("UIGameplay");
    }
    if (!Engine::ComponentRegistry::Find("ScrollElementEvent")) {
        Engine::ComponentRegistry::Register<ScrollElementEvent>("ScrollElementEvent");
    }
    Engine::AnimationEvents::Register<ToastUIAnimatorEvent>("AutoDisable", &ToastUIAnimatorEvent::AutoDisable);
}

void UIGameplay::VisitFields(Engine::FieldVisitor& v)
{
    BaseUI::VisitFields(v);
    v.Field("maxXScrollView", maxXScrollView);
    v.Resource("toastController", toastController);
}

void UIGameplay::Awake()
{
    BaseUI::Awake();
}

// Finds the parts, then brings them to their opening state. The button map must be filled before
// the loop that sets icons, badges, colours and names, because ButtonPart looks up its buttons in
// that map.
void UIGameplay::GetAllComponents()
{
    BaseUI::GetAllComponents();
    if (UIMgr* screens = Screens()) {
        screens->uiGameplay = this;
    }
    bt_clear = FindPart<Engine::Button>("bt_new");
    bt_eraser = FindPart<Engine::Button>("bt_eraser");
    bt_pause = FindPart<Engine::Button>("bt_pause");
    bt_pump = FindPart<Engine::Button>("bt_pump");
    bt_saveload = FindPart<Engine::Button>("bt_saveload");
    bt_setting = FindPart<Engine::Button>("bt_setting");
    bt_hide = FindPart<Engine::Button>("bt_hide");
    bt_show = FindPart<Engine::Button>("bt_show");
    obj_pump_off = bt_pump ? ChildNamed(bt_pump->transform(), "off") : nullptr;
    rectTool = FindPart<Engine::RectTransform>("Tool");
    rectScrollView = FindPart<Engine::RectTransform>("Scroll View");
    rectContentElement = FindPart<Engine::RectTransform>("ContentElement");
    parentElement = FindPart<Engine::RectTransform>("parentElement");
    if (Engine::Transform* toast = FindPart("Toast")) {
        go_toast = toast->gameObject();
        txt_toast = FindPart<Engine::Text>("txt_content");
        animator_toast = go_toast->GetComponent<Engine::Animator>();
        if (animator_toast && toastController) {
            animator_toast->SetController(toastController);
        }
    }
    if (parentElement) {
        parentElement->gameObject()->SetActive(false);
    }
    if (rectScrollView) {
        rectScrollView->gameObject()->SetActive(true);
    }

    // Cleared first, so a repeated call leaves no pointer to an old button.
    dictButtonElement.clear();
    for (const ElementButton& entry : ButtonTable()) {
        if (auto* button = rectContentElement ? ChildNamed(rectContentElement->transform(), entry.childName) : nullptr) {
            if (auto* b = button->GetComponent<Engine::Button>()) {
                dictButtonElement[entry.kind] = b;
            }
        }
    }
    // The kinds a pump can draw, from the drawing tools' table.
    const auto& pumpSources = GridToolTable::PumpSources();
    ListPumpElements.assign(pumpSources.begin(), pumpSources.end());
    const GridMgr* grid = GridMgr::instance;
    const GameDataMgr* data = Data();
    for (auto& [kind, button] : dictButtonElement) {
        SetActive(ButtonPart(kind, "pump_icon"), false);
        // The badge marks an element that is still locked and needs a rewarded ad.
        SetActive(ButtonPart(kind, "go_ads"), IsLocked(kind));
        // The button shows the element's colour and name.
        if (grid && grid->Board().Palettes().Has(kind)) {
            if (auto* swatch = ChildNamed(button->transform(), "swatch")) {
                if (auto* image = swatch->GetComponent<Engine::Image>()) {
                    // The first palette colour stands for the element. Channels go from 0-255 to
                    // 0-1, so 51 becomes 0.2, and alpha is fixed at 1, which keeps the swatch
                    // opaque whatever the palette's alpha.
                    const Color32 c = grid->Board().Palettes().Get(kind)[0];
                    image->SetColor(Engine::Color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f));
                }
            }
        }
        if (data) {
            if (auto* label = ChildNamed(button->transform(), "txt_name")) {
                if (auto* text = label->GetComponent<Engine::Text>()) {
                    text->SetText(data->GetNameElementSandbox(kind));
                }
            }
        }
    }
}

void UIGameplay::SetUIEvents()
{
    for (auto& [kind, button] : dictButtonElement) {
        // Each handler captures its own copy of the kind; a lambda cannot capture a structured
        // binding before C++20.
        const ElementType k = kind;
        button->onClick.Add([this, k] { OnElementButton(k); });
    }
    if (bt_clear) {
        bt_clear->onClick.Add([] {
            LogEvent("ClearAll");
            PopupMgr* popups = Popups();
            Engine::GameObject* popup =
                popups ? popups->ShowPopup(PopupName::PopupConfirmClear, CanvasType::CanvasPopupGameplay) : nullptr;
            if (auto* confirm = popup ? popup->GetComponent<PopupConfirmClear>() : nullptr) {
                // The click itself clears nothing: the work is handed to the confirm popup as its
                // confirm callback.
                confirm->SetCallbackButtonConfirm([] {
                    // No callback is passed, so the board is cleared without waiting for the ad to
                    // close.
                    GameAdsMgr::ShowInter(nullptr);
                    if (GridMgr::instance) {
                        GridMgr::instance->ClearMatrix();
                    }
                });
            }
        });
    }
    if (bt_eraser) {
        bt_eraser->onClick.Add([this] { OnEraserButton(); });
    }
    if (bt_pause) {
        bt_pause->onClick.Add([] {
            LogEvent("Pause");
            if (GameEvents* events = Events()) {
                events->onPauseGame.Invoke();
            }
            if (PopupMgr* popups = Popups()) {
                popups->ShowPopup(PopupName::PopupPause, CanvasType::CanvasPopupGameplay);
            }
        });
    }
    if (bt_pump) {
        bt_pump->onClick.Add([this] { OnPumpButton(); });
    }
    if (bt_saveload) {
        bt_saveload->onClick.Add([] {
            LogEvent("Saveload");
            if (PopupMgr* popups = Popups()) {
                popups->ShowPopup(PopupName::PopupSaveLoad, CanvasType::CanvasPopupGameplay);
            }
            if (GameEvents* events = Events()) {
                events->onPauseGame.Invoke();
            }
        });
    }
    if (bt_setting) {
        // No pause event is raised here, since PopupSetting::OnEnable raises it and sets the flags
        // itself.
        bt_setting->onClick.Add([] {
            if (PopupMgr* popups = Popups()) {
                popups->ShowPopup(PopupName::PopupSetting, CanvasType::CanvasPopupGameplay);
            }
        });
    }
    if (bt_hide) {
        bt_hide->onClick.Add([this] {
            LogEvent("hide");
            HideTool();
        });
    }
    if (bt_show) {
        bt_show->onClick.Add([this] {
            LogEvent("show");
            ShowTool();
        });
    }
}

// Measures the layout once. The positions must be read before any slide: a second reading with the
// tools hidden would take the hidden place for the shown one, and hideTool_anchorPosX would end up
// two slide distances from the start.
void UIGameplay::Start()
{
    if (measured_) {
        return;
    }
    measured_ = true;
    showTool_anchorPosX = X(rectTool);
    hideTool_anchorPosX = showTool_anchorPosX - kSlideDistance;
    showScrollview_anchorPosX = X(parentElement);
    hideScrollview_anchorPosX = showScrollview_anchorPosX - kSlideDistance;
    SetActive(bt_hide ? bt_hide->gameObject() : nullptr, true);
    SetActive(bt_show ? bt_show->gameObject() : nullptr, false);
    SetActive(go_toast, false);
    // DragScrollview writes both coordinates, so the resting height is kept here for it.
    def_posY_Tool = rectTool ? rectTool->anchoredPosition().y : 0.0f;
    RecomputeScrollBounds();
}

void UIGameplay::OnDestroy()
{
    // The shell's pointer to the screen goes with it.
    if (UIMgr* screens = Screens(); screens && screens->uiGameplay == this) {
        // Reached only while the pointer still names this screen; one that another screen has
        // taken over is left alone.
        screens->uiGameplay = nullptr;
    }
    BaseUI::OnDestroy();
}

void UIGameplay::OnEnable()
{
    // The layout is worked out again at each enable, from the banner height at that moment.
    ResizeRangeGameplay(GameAdsMgr::Front().GetBannerHeight());
}

// --- Parts ---

Engine::GameObject* UIGameplay::ButtonPart(ElementType kind, const char* part) const
{
    auto it = dictButtonElement.find(kind);
    if (it == dictButtonElement.end()) {
        return nullptr;
    }
    Engine::Transform* button = it->second->transform();
    // The selection mark lies one level deeper than the other parts: under the button's first
    // child, not under the button itself. A button without children yields null.
    if (std::string_view(part) == "active") {
        Engine::Transform* first = button->childCount() > 0 ? button->GetChild(0) : nullptr;
        return ChildNamed(first, "active");
    }
    return ChildNamed(button, part);
}

Engine::GameObject* UIGameplay::EraserMark() const
{
    if (!bt_eraser || bt_eraser->transform()->childCount() == 0) {
        return nullptr;
    }
    return ChildNamed(bt_eraser->transform()->GetChild(0), "active");
}

bool UIGameplay::IsMarked(ElementType kind) const
{
    const Engine::GameObject* mark = ButtonPart(kind, "active");
    return mark && mark->activeSelf();
}

bool UIGameplay::IsPumpIconShown(ElementType kind) const
{
    const Engine::GameObject* icon = ButtonPart(kind, "pump_icon");
    return icon && icon->activeSelf();
}

bool UIGameplay::IsBadgeShown(ElementType kind) const
{
    const Engine::GameObject* badge = ButtonPart(kind, "go_ads");
    return badge && badge->activeSelf();
}

bool UIGameplay::IsEraserMarked() const
{
    const Engine::GameObject* mark = EraserMark();
    return mark && mark->activeSelf();
}

// --- Operations ---

void UIGameplay::ResetUI()
{
    SetActive(obj_pump_off, false);
    if (GeneralVariables* variables = Variables()) {
        variables->isPumpOn = false;
    }
    for (auto& [kind, button] : dictButtonElement) {
        SetActive(ButtonPart(kind, "pump_icon"), false);
        SetActive(ButtonPart(kind, "active"), false);
    }
}

void UIGameplay::ShowToast(const std::string& _content)
{
    if (!go_toast) {
        return;
    }
    go_toast->SetActive(true);
    if (animator_toast) {
        // Starting at time 0 replays the animation for a new message, even if the last one is
        // still running.
        animator_toast->Play("show", 0, 0);
    }
    if (txt_toast) {
        txt_toast->SetText(_content);
    }
}

// Multiplies the banner height and the bottom inset by 2520 / screenHeight and adds a fixed 33.
// With a banner of 100, an inset of 50 and a screen height of 1260, the factor is 2 and the result
// is 200 + 33 + 100 = 333.
float UIGameplay::ControlsHeight(float bannerHeight, float safeBottom, float screenHeight)
{
    // A height of zero cannot be divided by, so only the fixed part remains.
    if (screenHeight <= 0) {
        return 33.0f;
    }
    return bannerHeight * 2520.0f / screenHeight + 33.0f + safeBottom * 2520.0f / screenHeight;
}

// Lays out everything that depends on the height of the bottom controls. GridMgr comes last, after
// the boundary has received its new bottom edge.
void UIGameplay::ResizeRangeGameplay(float bannerHeight)
{
    const float h = ControlsHeight(bannerHeight, Engine::Screen::safeArea().yMin(),
                                   static_cast<float>(Engine::Screen::height()));
    Engine::Transform* root = transform();
    // The first child gets the height h and the second is placed at y = h, so the order of the
    // children in the layout matters.
    if (root->childCount() > 0) {
        if (auto* first = root->GetChild(0)->gameObject()->GetComponent<Engine::RectTransform>()) {
            first->SetSizeDelta({first->sizeDelta().x, h});
        }
    }
    if (root->childCount() > 1) {
        if (auto* second = root->GetChild(1)->gameObject()->GetComponent<Engine::RectTransform>()) {
            second->SetAnchoredPosition({second->anchoredPosition().x, h});
        }
    }
    UIMgr* screens = Screens();
    // The boundary known to UIMgr is preferred; the game manager's own one is used when that is
    // missing.
    UIBoundary* boundary = screens && screens->uiBoundary ? screens->uiBoundary
                                                          : (GameMgr::instance ? GameMgr::instance->uIBoundary : nullptr);
    if (boundary) {
        // With h = 333 the play area starts 692 units above its parent's bottom.
        boundary->ResizeBoundary(h + 359.0f);
    }
    if (GridMgr::instance) {
        GridMgr::instance->ResizeMatrix();
    }
}

// Makes one kind the sole selection: all marks and pump pictures are set back first, then those of
// the chosen kind are switched on. In this order the previous choice need not be remembered.
void UIGameplay::MarkOnly(ElementType kind)
{
    const SpriteMgr* sprites = Sprites();
    for (auto& [k, button] : dictButtonElement) {
        SetActive(ButtonPart(k, "active"), false);
        if (auto* icon = ButtonPart(k, "pump_icon")) {
            if (auto* image = icon->GetComponent<Engine::Image>(); image && sprites) {
                image->sprite = sprites->sprite_pump_deactive;
            }
        }
    }
    SetActive(EraserMark(), false);
    SetActive(ButtonPart(kind, "active"), true);
    if (auto* icon = ButtonPart(kind, "pump_icon")) {
        if (auto* image = icon->GetComponent<Engine::Image>(); image && sprites) {
            image->sprite = sprites->sprite_pump_active;
        }
    }
}

// Performs the selection without testing the lock, so callers must have done that.
void UIGameplay::SelectUnlocked(ElementType kind)
{
    MarkOnly(kind);
    if (GridMgr::instance) {
        GridMgr::instance->SelectElement(kind);
    }
    const GameDataMgr* data = Data();
    // Without the game data the toast falls back to the element's type name.
    ShowToast(data ? data->GetNameElementSandbox(kind) : std::string(ElementTypeName(kind)));
}

// An open element is selected at once. A locked one needs a ready rewarded ad; without one the
// player gets a short message and the selection stays as it was.
void UIGameplay::OnElementButton(ElementType kind)
{
    if (!IsLocked(kind)) {
        SelectUnlocked(kind);
        return;
    }
    if (!GameAdsMgr::IsRewardReady()) {
        if (PopupMgr* popups = Popups()) {
            popups->ShowPopupText("Video Not Available!", CanvasType::CanvasPopupGeneral);
        }
        return;
    }
    // The ad may outlast the screen, so the callback tests this reference before it touches any
    // member through the captured pointer.
    Engine::ObjectRef<Engine::GameObject> self(gameObject());
    GameAdsMgr::ShowReward([this, self, kind] {
        auto& locked = GameConfig::elementSandboxLock();
        // The unlock comes before the test, so it counts even if the screen is gone. std::remove
        // moves the kinds to keep forward and erase cuts the rest: {a, b, c} without b becomes {a,
        // c}.
        locked.erase(std::remove(locked.begin(), locked.end(), kind), locked.end());
        if (!self) {
            return;
        }
        SetActive(ButtonPart(kind, "go_ads"), false);
        SelectUnlocked(kind);
    });
}

// MarkOnly cannot serve here, since it marks an element and unmarks the eraser, so the marks are
// cleared directly.
void UIGameplay::OnEraserButton()
{
    if (GridMgr::instance) {
        GridMgr::instance->Eraser();
    }
    LogEvent("Eraser");
    for (auto& [k, button] : dictButtonElement) {
        SetActive(ButtonPart(k, "active"), false);
    }
    SetActive(EraserMark(), true);
    ShowToast("Eraser");
}

void UIGameplay::OnPumpButton()
{
    LogEvent("pump");
    GeneralVariables* variables = Variables();
    if (!variables) {
        return;
    }
    // A reference to the shared flag, so the toggle below changes what other code reads.
    bool& pumpOn = variables->isPumpOn;
    pumpOn = !pumpOn;
    if (GameEvents* events = Events()) {
        events->onPumpChange.Invoke(pumpOn);
    }
    SetActive(obj_pump_off, pumpOn);
    // Only the kinds that a pump can draw get the icon; a kind without a button yields null and is
    // skipped.
    for (ElementType kind : ListPumpElements) {
        SetActive(ButtonPart(kind, "pump_icon"), pumpOn);
    }
    ShowToast(pumpOn ? "Pump On" : "Pump Off");
}

void UIGameplay::RecomputeScrollBounds()
{
    if (!parentElement || !rectContentElement) {
        return;
    }
    // The lower scroll bound is the container's width less the content's. A container 1000 wide
    // with content 3000 wide gives -2000, and content that fits gives zero or more.
    minXScrollView = std::fabs(parentElement->rect().width) - rectContentElement->rect().width;
}

// Reverses HideTool: slides the panel back and takes from the strip the width that HideTool added.
// The size changes by a step, not to a fixed value, so the two calls must alternate; swapping the
// show and hide buttons keeps them in turn.
void UIGameplay::ShowTool()
{
    SetActive(bt_hide ? bt_hide->gameObject() : nullptr, true);
    SetActive(bt_show ? bt_show->gameObject() : nullptr, false);
    if (rectTool) {
        // A slide still running would compete with the new one for the same position, so it is
        // ended first.
        Engine::Tweens::Kill(rectTool->transform());
        Engine::Tweens::AnchorPosX(rectTool, showTool_anchorPosX, kSlideSeconds)
            ->SetEase(Engine::Ease::Linear)
            ->SetUpdate(true);
    }
    if (parentElement) {
        Engine::Tweens::Kill(parentElement->transform());
        // The size changes at once and only the position is animated, so RecomputeScrollBounds at
        // the end need not wait for the slide.
        parentElement->SetSizeDelta(parentElement->sizeDelta() - glm::vec2(kSlideDistance, 0));
        Engine::Tweens::AnchorPosX(parentElement, showScrollview_anchorPosX, kSlideSeconds)
            ->SetEase(Engine::Ease::Linear)
            ->SetUpdate(true);
    }
    // The visible strip slides and resizes with the container.
    if (rectScrollView) {
        Engine::Tweens::Kill(rectScrollView->transform());
        rectScrollView->SetSizeDelta(rectScrollView->sizeDelta() - glm::vec2(kSlideDistance, 0));
        Engine::Tweens::AnchorPosX(rectScrollView, showScrollview_anchorPosX, kSlideSeconds)
            ->SetEase(Engine::Ease::Linear)
            ->SetUpdate(true);
    }
    RecomputeScrollBounds();
}

// Slides the panel and the strip by kSlideDistance and widens the strip by the same amount, which
// fills the space the panel gives up. From a size delta of W, hiding gives W + kSlideDistance and
// the next ShowTool gives W again.
void UIGameplay::HideTool()
{
    SetActive(bt_hide ? bt_hide->gameObject() : nullptr, false);
    SetActive(bt_show ? bt_show->gameObject() : nullptr, true);
    if (rectTool) {
        Engine::Tweens::Kill(rectTool->transform());
        Engine::Tweens::AnchorPosX(rectTool, hideTool_anchorPosX, kSlideSeconds)
            ->SetEase(Engine::Ease::Linear)
            ->SetUpdate(true);
    }
    if (parentElement) {
        Engine::Tweens::Kill(parentElement->transform());
        parentElement->SetSizeDelta(parentElement->sizeDelta() + glm::vec2(kSlideDistance, 0));
        Engine::Tweens::AnchorPosX(parentElement, hideScrollview_anchorPosX, kSlideSeconds)
            ->SetEase(Engine::Ease::Linear)
            ->SetUpdate(true);
    }
    // The visible strip slides and resizes with the container.
    if (rectScrollView) {
        Engine::Tweens::Kill(rectScrollView->transform());
        rectScrollView->SetSizeDelta(rectScrollView->sizeDelta() + glm::vec2(kSlideDistance, 0));
        Engine::Tweens::AnchorPosX(rectScrollView, hideScrollview_anchorPosX, kSlideSeconds)
            ->SetEase(Engine::Ease::Linear)
            ->SetUpdate(true);
    }
    // The strip's container has just been widened, so the old bound no longer fits.
    RecomputeScrollBounds();
}

// Records where the content and the panel stand at pointer-down. DragScrollview measures from
// these two values, so it needs this call first.
void UIGameplay::BeginDragScrollview()
{
    posXPointerDownContent = X(rectContentElement);
    startPosXTool = X(rectTool);
}

void UIGameplay::DragScrollview()
{
    if (!rectTool) {
        return;
    }
    // The panel follows the content but stays between its hidden and shown places. With everything
    // starting at 0 and kSlideDistance at least 50, content at -50 puts the panel at -50, while
    // content at 50 leaves it at 0.
    const float x = std::clamp(startPosXTool + (X(rectContentElement) - posXPointerDownContent), hideTool_anchorPosX,
                               showTool_anchorPosX);
    rectTool->SetAnchoredPosition({x, def_posY_Tool});
}
