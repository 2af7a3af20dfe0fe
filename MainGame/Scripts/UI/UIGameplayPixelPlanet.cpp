/*
 * Runs the planet mode's screen, from building its buttons to handing each choice to
 * PixelPlanetMgr. GetAllComponents makes the weapon and planet buttons out of the game data, and
 * SetUIEvents then binds a handler to each one, so it needs the button vectors already filled. One
 * index stands for the same item in the data list, the icon list and the button vector, and the
 * handlers rely on that. A click passes a lock check, and for a locked item a rewarded ad, before
 * the item is selected. OnEnable puts the selection, badges and panel back to their starting state
 * whenever the screen is shown.
 */
#include "MainGame/Scripts/UI/UIGameplayPixelPlanet.h"

#include "Engine/Core/Debug.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Tween/Tweens.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "MainGame/Scripts/GameLogic/PixelPlanetMgr.h"
#include "MainGame/Scripts/Manager/GameAdsMgr.h"
#include "MainGame/Scripts/Manager/GameDataMgr.h"
#include "MainGame/Scripts/Manager/GameEvents.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Manager/GeneralVariables.h"
#include "MainGame/Scripts/Manager/PopupMgr.h"
#include "MainGame/Scripts/Manager/SpriteMgr.h"
#include "MainGame/Scripts/Manager/UIMgr.h"

namespace {

// Null while there is no GameMgr or it holds no popup manager, so callers test the result. The
// manager keeps ownership of what is returned.
PopupMgr* Popups() { return GameMgr::instance ? GameMgr::instance->popupMgr.get() : nullptr; }
GameDataMgr* Data() { return GameMgr::instance ? GameMgr::instance->gameDataMgr.get() : nullptr; }

void SetActive(Engine::GameObject* object, bool on) {
    if (object) object->SetActive(on);
}

// Finds a named child of the button and takes a component from it. A missing child gives null,
// which is why the parts of an ItemButton are tested before use.
template <class T>
T* Part(Engine::Transform* button, const char* name) {
    Engine::Transform* t = button->Find(name);
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

Engine::GameObject* PartObject(Engine::Transform* button, const char* name) {
    Engine::Transform* t = button->Find(name);
    return t ? t->gameObject() : nullptr;
}

// Gives the container `rows` buttons (adding from the template when it has fewer), fills each
// from its row and hides the buttons beyond the rows.
template <class Row>
void FillButtons(Engine::Transform* container, const std::vector<Row>& rows, const char* templatePath, const char* iconName,
                 const std::vector<SpriteMgr::SpriteRef>* icons, std::vector<UIGameplayPixelPlanet::ItemButton>& out) {
    // Emptied first so that a repeated call rebuilds the list and does not append to it.
    out.clear();
    if (!container) return;
    std::shared_ptr<Engine::GameObject> prefab;
    // Adds one button for each row that has no child yet. With 2 children and 4 rows, i = 0 and 1
    // pass, while i = 2 and 3 each instantiate one.
    for (size_t i = 0; i < rows.size(); ++i) {
        if (container->childCount() < int(i) + 1) {
            // The template is loaded at the first shortfall and kept for the rest of the loop, so
            // a container with enough buttons never loads it.
            if (!prefab) prefab = Engine::Resources::Load<Engine::GameObject>(templatePath);
            if (!prefab) {
                Engine::Debug::LogError(std::string("UIGameplayPixelPlanet: the button template ") + templatePath + " is missing");
                // The buttons that do exist are still filled below. The output can then be shorter
                // than the rows, so the click handlers check indexes against the button vector and
                // not only against the data.
                break;
            }
            Engine::Object::Instantiate(prefab, container);
        }
    }
    for (int i = 0; i < container->childCount(); ++i) {
        Engine::Transform* t = container->GetChild(i);
        // Surplus children are hidden and left out of the output, which keeps out[i], child i and
        // row i the same item.
        if (size_t(i) >= rows.size()) {
            t->gameObject()->SetActive(false);
            continue;
        }
        UIGameplayPixelPlanet::ItemButton b;
        b.button = t->gameObject()->GetComponent<Engine::Button>();
        b.txt_name = Part<Engine::Text>(t, "txt_name");
        b.img_icon = Part<Engine::Image>(t, iconName);
        b.active = PartObject(t, "active");
        b.go_ads = PartObject(t, "go_ads");
        b.img_overlay = Part<Engine::Image>(t, "img_overlay");
        const Row& row = rows[size_t(i)];
        if (b.txt_name) b.txt_name->SetText(row.name);
        // Fewer icons than rows leave the picture empty.
        if (b.img_icon) b.img_icon->sprite = icons && size_t(i) < icons->size() ? (*icons)[size_t(i)].sprite : nullptr;
        SetActive(b.active, false);
        SetActive(b.go_ads, row.isUnlockByAds);
        out.push_back(b);
    }
}

// Changes the width alone; the height is read back and written again unchanged.
void SetWidth(Engine::RectTransform* rect, float width) {
    if (rect) rect->SetSizeDelta({width, rect->sizeDelta().y});
}

} // namespace

// Buttons stand two to a column, and the integer division rounds an odd count up: 7 weapons at
// spacing 210 give 4 columns and a width of 840.
float UIGameplayPixelPlanet::WeaponBarWidth(int n, float spacing) { return spacing * float((n + 1) / 2); }
// One row of planets plus a fixed 50 of extra width: 5 planets at spacing 200 give 1050.
float UIGameplayPixelPlanet::PlanetContentWidth(int m, float spacing) { return spacing * float(m) + 50.f; }

// Publishes this screen through UIMgr so that other code can reach it; OnDestroy withdraws the
// pointer.
void UIGameplayPixelPlanet::Awake() {
    BaseUI::Awake();
    if (GameMgr::instance && GameMgr::instance->uiMgr) GameMgr::instance->uiMgr->uiGameplayPixelPlanet = this;
}

void UIGameplayPixelPlanet::OnDestroy() {
    // The pointer is cleared only if it still names this object, so a screen that registered
    // itself later is not unregistered by the old one going away.
    if (GameMgr::instance && GameMgr::instance->uiMgr && GameMgr::instance->uiMgr->uiGameplayPixelPlanet == this) {
        GameMgr::instance->uiMgr->uiGameplayPixelPlanet = nullptr;
    }
    BaseUI::OnDestroy();
}

// GetAllComponents reads both spacings when it sizes the containers, so a value set afterwards
// does not change widths already applied.
void UIGameplayPixelPlanet::VisitFields(Engine::FieldVisitor& v) {
    BaseUI::VisitFields(v);
    v.Field("spacing_item_weapon", spacing_item_weapon);
    v.Field("spacing_item_planet", spacing_item_planet);
}

void UIGameplayPixelPlanet::GetAllComponents() {
    BaseUI::GetAllComponents();
    if (Engine::Transform* t = FindPart("ScrollviewPlanet")) trScrollviewPlanet = t->gameObject();
    trContainWeapon = FindPart<Engine::RectTransform>("containWeapons");
    rectContentPlanet = FindPart<Engine::RectTransform>("rectContentPlanet");
    bt_change_planet = FindPart<Engine::Button>("bt_change_planet");
    // Empty lists for the references below to bind to when there is no data manager. They are
    // static so that the references stay valid and no list is copied.
    static const std::vector<GameDataMgr::DataWeapon> noWeapons;
    static const std::vector<GameDataMgr::DataPlanet> noPlanets;
    GameDataMgr* data = Data();
    const auto& weapons = data ? data->dataWeapons : noWeapons;
    const auto& planets = data ? data->dataPlanets : noPlanets;
    SpriteMgr* sprites = GameMgr::instance ? GameMgr::instance->spriteMgr : nullptr;
    // The width follows the number of data rows, not the children the container happens to hold.
    SetWidth(trContainWeapon, WeaponBarWidth(int(weapons.size()), spacing_item_weapon));
    FillButtons(trContainWeapon ? trContainWeapon->transform() : nullptr, weapons, WeaponButtonPath, "img_weapon",
                sprites ? &sprites->spriteWeapons : nullptr, weaponButtons);
    if (Engine::Transform* t = FindPart("go_loading")) go_loading = t->gameObject();
    SetWidth(rectContentPlanet, PlanetContentWidth(int(planets.size()), spacing_item_planet));
    FillButtons(rectContentPlanet ? rectContentPlanet->transform() : nullptr, planets, PlanetButtonPath, "img_planet",
                sprites ? &sprites->spritePlanets : nullptr, planetButtons);
    if (auto* hide = FindPart<Engine::Button>("bt_hide")) hide->onClick.Add([this] { HidePanelChangePlanet(); });
}

void UIGameplayPixelPlanet::SetUIEvents() {
    BaseUI::SetUIEvents();
    // Each handler captures its index by value and uses it later for both the button vector and
    // the data list, so neither may be reordered once the handlers are bound.
    for (size_t i = 0; i < weaponButtons.size(); ++i) {
        if (weaponButtons[i].button) weaponButtons[i].button->onClick.Add([this, i] { OnClickWeapon(int(i)); });
    }
    for (size_t i = 0; i < planetButtons.size(); ++i) {
        if (planetButtons[i].button) planetButtons[i].button->onClick.Add([this, i] { OnClickPlanet(int(i)); });
    }
    if (auto* reset = FindPart<Engine::Button>("bt_reset")) reset->onClick.Add([this] { OnClickReset(); });
    if (auto* pause = FindPart<Engine::Button>("bt_pause")) {
        // Captures nothing from the screen. The pause event goes out before the popup is
        // requested.
        pause->onClick.Add([] {
            if (GameMgr::instance && GameMgr::instance->gameEvents) GameMgr::instance->gameEvents->onPauseGame.Invoke();
            if (PopupMgr* popups = Popups()) popups->ShowPopup(PopupName::PopupPause, CanvasType::CanvasPopupGeneral);
        });
    }
    if (auto* setting = FindPart<Engine::Button>("bt_setting")) {
        setting->onClick.Add([] {
            if (PopupMgr* popups = Popups()) popups->ShowPopup(PopupName::PopupSettingSound, CanvasType::CanvasPopupGeneral);
        });
    }
    if (bt_change_planet) bt_change_planet->onClick.Add([this] { OnClickChangePlanet(); });
}

void UIGameplayPixelPlanet::OnEnable() {
    BaseUI::OnEnable();
    isShowChangePlanet = false;
    AlignFooterWithBanner();
    // Stays up until Update finds the planet ready.
    SetActive(go_loading, true);
    for (ItemButton& b : weaponButtons) SetActive(b.active, false);
    ResetWeaponSelected();
    GameDataMgr* data = Data();
    // Lock badges are read from the data again because a reward that arrived while the screen was
    // hidden clears the lock without touching the badge.
    for (size_t i = 0; i < planetButtons.size(); ++i) {
        SetActive(planetButtons[i].go_ads, data && i < data->dataPlanets.size() && data->dataPlanets[i].isUnlockByAds);
    }
    ResetPlanetSelected(0);
    HidePanelChangePlanet();
}

void UIGameplayPixelPlanet::Update() {
    // Polls the manager only while the overlay is on; once it is hidden the first tests end the
    // check early.
    if (go_loading && go_loading->activeSelf() && PixelPlanetMgr::instance && PixelPlanetMgr::instance->isPlanetReady()) {
        go_loading->SetActive(false);
    }
}

// Returns to no weapon at all, both here and in the planet manager. The index -1 matches no
// button, so the next click on any weapon counts as a change.
void UIGameplayPixelPlanet::ResetWeaponSelected() {
    current_index_weapon = -1;
    if (PixelPlanetMgr::instance) PixelPlanetMgr::instance->weaponSelected = WeaponType::None;
    for (ItemButton& b : weaponButtons) {
        SetActive(b.active, false);
        if (b.txt_name) b.txt_name->SetColor(colorDefault);
        if (b.img_overlay) {
            // A cooldown tween still running would write its own fill over the 0 set below, so it
            // is stopped first.
            Engine::Tweens::Kill(b.img_overlay);
            b.img_overlay->SetFillAmount(0);
        }
    }
}

// Touches only the marks and the index and does not ask PixelPlanetMgr to switch. An argument
// outside the button range leaves every planet unmarked.
void UIGameplayPixelPlanet::ResetPlanetSelected(int _defaulPlanet) {
    current_index_planet = 0;
    for (ItemButton& b : planetButtons) SetActive(b.active, false);
    if (_defaulPlanet >= 0 && size_t(_defaulPlanet) < planetButtons.size()) SetActive(planetButtons[size_t(_defaulPlanet)].active, true);
}

// The flag changes together with the panel, because OnClickChangePlanet toggles from the flag and
// not from the panel's real state.
void UIGameplayPixelPlanet::HidePanelChangePlanet() {
    SetActive(trScrollviewPlanet, false);
    isShowChangePlanet = false;
}

void UIGameplayPixelPlanet::OnClickChangePlanet() {
    isShowChangePlanet = !isShowChangePlanet;
    SetActive(trScrollviewPlanet, isShowChangePlanet);
}

// Rebuilds the current planet by switching to the index already in use. The switch follows
// straight after the ad call and does not wait for a result from it.
void UIGameplayPixelPlanet::OnClickReset() {
    GameAdsMgr::ShowInter(nullptr);
    if (PixelPlanetMgr::instance) PixelPlanetMgr::instance->SwitchPlanet(current_index_planet);
    SetActive(go_loading, true);
}

// Tells a late ad reward whether it may still change the screen. Without a manager or its
// variables the mode counts as right, and the active state alone decides.
bool UIGameplayPixelPlanet::StillShown() const {
    GameMgr* mgr = GameMgr::instance;
    const bool inMode = !mgr || !mgr->generalVariables || mgr->generalVariables->currentGameMode == GameMode::PlanetDestroy;
    return gameObject()->activeInHierarchy() && inMode;
}

// A click on the selected weapon or outside the range does nothing. An unlocked weapon is selected
// at once, a locked one only from the reward callback.
void UIGameplayPixelPlanet::OnClickWeapon(int _index) {
    if (_index == current_index_weapon || _index < 0 || size_t(_index) >= weaponButtons.size()) return;
    GameDataMgr* data = Data();
    // An item with no data row counts as unlocked.
    const bool locked = data && size_t(_index) < data->dataWeapons.size() && data->dataWeapons[size_t(_index)].isUnlockByAds;
    if (!locked) {
        SelectWeapon(_index);
        return;
    }
    if (!GameAdsMgr::IsRewardReady()) return;
    // The reward can arrive after this screen is destroyed, so the callback carries a reference it
    // can test before using any member.
    Engine::ObjectRef<Engine::GameObject> self(gameObject());
    GameAdsMgr::ShowReward([this, self, _index] {
        // Runs before the check on the screen because it needs only the data manager and the
        // captured index, so the player keeps the unlock either way.
        if (GameDataMgr* d = Data(); d && size_t(_index) < d->dataWeapons.size()) d->dataWeapons[size_t(_index)].isUnlockByAds = false;
        // A reward that arrives after the player has left only opens the lock.
        if (!self || !StillShown()) return;
        SetActive(weaponButtons[size_t(_index)].go_ads, false);
        Engine::Debug::Log("UIGameplayPixelPlanet: weapon " + std::to_string(_index) + " unlocked");
        SelectWeapon(_index);
    });
}

// The index must already be in range, since it is used on the vector unchecked. The old button
// loses its mark and colour but keeps its overlay, so a running cooldown goes on draining.
void UIGameplayPixelPlanet::SelectWeapon(int _index) {
    if (current_index_weapon >= 0 && size_t(current_index_weapon) < weaponButtons.size()) {
        ItemButton& old = weaponButtons[size_t(current_index_weapon)];
        SetActive(old.active, false);
        if (old.txt_name) old.txt_name->SetColor(colorDefault);
    }
    current_index_weapon = _index;
    // Weapon types count from 1 and buttons from 0, so button 0 selects type 1.
    // StartCountdownOverlayWeapon does the reverse.
    if (PixelPlanetMgr::instance) PixelPlanetMgr::instance->weaponSelected = static_cast<WeaponType>(_index + 1);
    ItemButton& b = weaponButtons[size_t(_index)];
    SetActive(b.active, true);
    if (b.txt_name) b.txt_name->SetColor(colorActive);
}

// Expects an index in range, like SelectWeapon. The old mark is removed first, while
// current_index_planet still names the old button.
void UIGameplayPixelPlanet::SwitchTo(int _index) {
    if (current_index_planet >= 0 && size_t(current_index_planet) < planetButtons.size()) {
        SetActive(planetButtons[size_t(current_index_planet)].active, false);
    }
    if (PixelPlanetMgr::instance) PixelPlanetMgr::instance->SwitchPlanet(_index);
    current_index_planet = _index;
    SetActive(planetButtons[size_t(_index)].active, true);
    // Each planet starts with no weapon selected and with the cooldown overlays emptied.
    ResetWeaponSelected();
}

void UIGameplayPixelPlanet::OnClickPlanet(int _index) {
    if (_index != current_index_planet && _index >= 0 && size_t(_index) < planetButtons.size()) {
        GameDataMgr* data = Data();
        const bool locked = data && size_t(_index) < data->dataPlanets.size() && data->dataPlanets[size_t(_index)].isUnlockByAds;
        if (!locked) {
            SwitchTo(_index);
        } else if (GameAdsMgr::IsRewardReady()) {
            Engine::ObjectRef<Engine::GameObject> self(gameObject());
            GameAdsMgr::ShowReward([this, self, _index] {
                if (GameDataMgr* d = Data(); d && size_t(_index) < d->dataPlanets.size()) d->dataPlanets[size_t(_index)].isUnlockByAds = false;
                if (!self || !StillShown()) return;
                SetActive(planetButtons[size_t(_index)].go_ads, false);
                SwitchTo(_index);
                SetActive(go_loading, true);
            });
        }
    }
    // Reached on every path, so the panel closes even when the planet was already current or no ad
    // was ready.
    HidePanelChangePlanet();
}

void UIGameplayPixelPlanet::StartCountdownOverlayWeapon(int _weapontype) {
    // Type 3 belongs to button 2. A type of 0 or less gives a negative index and is ignored below.
    const int i = _weapontype - 1;
    if (i < 0 || size_t(i) >= weaponButtons.size() || !weaponButtons[size_t(i)].img_overlay) return;
    Engine::Image* overlay = weaponButtons[size_t(i)].img_overlay;
    // Firing again during a cooldown would otherwise leave two tweens writing the same fill.
    Engine::Tweens::Kill(overlay);
    overlay->SetFillAmount(1);
    // The linear ease makes the fill equal the share of cooldown left: halfway through it stands
    // at 0.5.
    Engine::Tweens::FillAmount(overlay, 0.f, PixelPlanetMgr::Cooldown(static_cast<WeaponType>(_weapontype)))->SetEase(Engine::Ease::Linear);
}
