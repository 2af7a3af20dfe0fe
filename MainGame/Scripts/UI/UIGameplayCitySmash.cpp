/*
 * Builds and runs the city mode's screen from the weapon and city rows held by GameDataMgr.
 * GetAllComponents pairs one button with each row and caches its parts, so position i in weapons_
 * or cities_ is also row i in the data. SetUIEvents binds clicks to those positions and so needs
 * the lists filled first. A click on a free row takes effect at once; a row locked by ads goes
 * through a rewarded ad to an unlock method, which clears the row's flag and then applies the
 * choice. The current choice is kept here as an index and mirrored in GeneralVariables.
 */
#include "MainGame/Scripts/UI/UIGameplayCitySmash.h"

#include "Engine/Render/RenderSettings.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Object.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Tween/Tweens.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/GridLayoutGroup.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "MainGame/Scripts/CitySmash/CitySmashMgr.h"
#include "MainGame/Scripts/Config/GameConfig.h"
#include "MainGame/Scripts/Manager/GameAdsMgr.h"
#include "MainGame/Scripts/Manager/GameDataMgr.h"
#include "MainGame/Scripts/Manager/GameEvents.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Manager/GeneralVariables.h"
#include "MainGame/Scripts/Manager/PopupMgr.h"
#include "MainGame/Scripts/Manager/UIMgr.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"

namespace {

constexpr const char* kVideoNotAvailable = "Video Not Available!";

// These three give null while there is no GameMgr, so callers test the result. The pointers are
// borrowed from GameMgr's own smart pointers and must not be deleted.
GameDataMgr* Data() { return GameMgr::instance ? GameMgr::instance->gameDataMgr.get() : nullptr; }
GeneralVariables* Vars() { return GameMgr::instance ? GameMgr::instance->generalVariables.get() : nullptr; }
PopupMgr* Popups() { return GameMgr::instance ? GameMgr::instance->popupMgr.get() : nullptr; }

// Takes null because Collect leaves a part null when the button has no such child.
void SetActive(Engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

// Child i of `parent`, made from `templatePath` when there is none yet.
Engine::Transform* ButtonAt(Engine::Transform* parent, int i, const std::shared_ptr<Engine::GameObject>& tmpl) {
    // Children already in the container are used before new ones are made, so building again
    // reuses the buttons. With 3 children and 5 rows, rows 0 to 2 take the existing ones and rows
    // 3 and 4 are instantiated; callers must therefore go through i in rising order.
    if (i < parent->childCount()) return parent->GetChild(i);
    if (!tmpl) return nullptr;
    Engine::GameObject* copy = Engine::Object::Instantiate(tmpl.get(), parent, false);
    return copy ? copy->transform() : nullptr;
}

} // namespace

void UIGameplayCitySmash::VisitFields(Engine::FieldVisitor& v) {
    BaseUI::VisitFields(v);
    v.Field("colorActive", colorActive);
    v.Field("colorDefault", colorDefault);
    // GetAllComponents overwrites this with the grid's own pitch when containWeapons has a
    // GridLayoutGroup. The city spacing below has no such measuring and is used as it stands.
    v.Field("spacing_item_weapon", spacing_item_weapon);
    v.Field("spacing_item_city", spacing_item_city);
}

// Searches the button's whole subtree by child name. A null button gives an entry whose parts are
// all null, so users of an entry check each part they touch.
UIGameplayCitySmash::Entry UIGameplayCitySmash::Collect(Engine::Transform* button) {
    Entry e;
    e.button = button;
    if (!button) return e;
    auto find = [button](const char* name) { return TransformUltil::FindTransformRecursive(button, name); };
    if (Engine::Transform* t = find("active")) e.active = t->gameObject();
    if (Engine::Transform* t = find("go_ads")) e.ads = t->gameObject();
    if (Engine::Transform* t = find("txt_name")) e.name = t->gameObject()->GetComponent<Engine::Text>();
    if (Engine::Transform* t = find("img_overlay")) e.overlay = t->gameObject()->GetComponent<Engine::Image>();
    return e;
}

void UIGameplayCitySmash::GetAllComponents() {
    BaseUI::GetAllComponents();
    if (GameMgr::instance && GameMgr::instance->uiMgr) GameMgr::instance->uiMgr->uiGameplayCitySmash = this;
    bt_reset = FindPart<Engine::Button>("bt_reset");
    rectContentCity = FindPart<Engine::RectTransform>("ContentCity");
    if (Engine::Transform* t = FindPart("containCity")) trContainCity = t->gameObject();
    if (Engine::Transform* t = FindPart("go_loading")) go_loading = t->gameObject();
    trContainWeapon = FindPart<Engine::RectTransform>("containWeapons");
    GameDataMgr* data = Data();
    if (!data) return;

    // The list is filled with push_back, so a second call without this would double the entries
    // and break the match between index and row.
    weapons_.clear();
    if (trContainWeapon) {
        if (auto* grid = trContainWeapon->gameObject()->GetComponent<Engine::GridLayoutGroup>()) {
            spacing_item_weapon = grid->cellSize.x + grid->spacing.x;
        }
        // Room for one pitch per row, with the height kept: 10 weapons at the default 220 give a
        // width of 2200.
        trContainWeapon->SetSizeDelta(
            {spacing_item_weapon * float(data->dataWeaponsCityDestroy.size()), trContainWeapon->sizeDelta().y});
        const auto tmpl = Engine::Resources::Load<Engine::GameObject>("UI/bt_weaponCTSPrefab");
        for (size_t i = 0; i < data->dataWeaponsCityDestroy.size(); ++i) {
            const auto& row = data->dataWeaponsCityDestroy[i];
            Entry e = Collect(ButtonAt(trContainWeapon->transform(), int(i), tmpl));
            if (e.name) e.name->SetText(row.name);
            if (Engine::Transform* img = e.button ? TransformUltil::FindTransformRecursive(e.button, "img_weapon") : nullptr) {
                if (auto* image = img->gameObject()->GetComponent<Engine::Image>()) image->sprite = row.spriteUI;
            }
            SetActive(e.active, false);
            // The badge follows the row's flag, which UnlockWeapon clears, so a screen rebuilt
            // over the same data shows an unlocked weapon without it.
            SetActive(e.ads, row.isUnlockByAds);
            // Pushed even when no button could be made, because skipping a row would shift the
            // later entries away from their data rows.
            weapons_.push_back(e);
        }
    }
    cities_.clear();
    if (rectContentCity) {
        rectContentCity->SetSizeDelta({spacing_item_city * float(data->dataCitys.size()), rectContentCity->sizeDelta().y});
        const auto tmpl = Engine::Resources::Load<Engine::GameObject>("UI/bt_cityPrefab");
        for (size_t i = 0; i < data->dataCitys.size(); ++i) {
            const auto& row = data->dataCitys[i];
            Entry e = Collect(ButtonAt(rectContentCity->transform(), int(i), tmpl));
            if (e.name) e.name->SetText(row.name);
            if (Engine::Transform* img = e.button ? TransformUltil::FindTransformRecursive(e.button, "img_planet") : nullptr) {
                if (auto* image = img->gameObject()->GetComponent<Engine::Image>()) image->sprite = row.spriteMapUI;
            }
            SetActive(e.active, false);
            SetActive(e.ads, row.isUnlockByAds);
            cities_.push_back(e);
        }
    }
}

void UIGameplayCitySmash::SetUIEvents() {
    BaseUI::SetUIEvents();
    for (size_t i = 0; i < weapons_.size(); ++i) {
        if (auto* b = weapons_[i].button ? weapons_[i].button->gameObject()->GetComponent<Engine::Button>() : nullptr) {
            // The click comes long after the loop has ended, so the lambda keeps its own copy of
            // the index.
            const int index = int(i);
            b->onClick.Add([this, index] { OnClickWeapon(index); });
        }
    }
    for (size_t i = 0; i < cities_.size(); ++i) {
        if (auto* b = cities_[i].button ? cities_[i].button->gameObject()->GetComponent<Engine::Button>() : nullptr) {
            const int index = int(i);
            // Passing true asks for the loading overlay and the interstitial after a change to a
            // free city.
            b->onClick.Add([this, index] { OnClickCity(index, true); });
        }
    }
    if (auto* b = FindPart<Engine::Button>("bt_setting")) {
        b->onClick.Add([] {
            if (PopupMgr* p = Popups()) p->ShowPopup(PopupName::PopupSettingSound, CanvasType::CanvasPopupGeneral);
        });
    }
    if (auto* b = FindPart<Engine::Button>("bt_change_city")) b->onClick.Add([this] { SetActive(trContainCity, true); });
    if (auto* b = FindPart<Engine::Button>("bt_hide")) b->onClick.Add([this] { SetActive(trContainCity, false); });
    if (bt_reset) bt_reset->onClick.Add([this] { OnClickReset(); });
}

void UIGameplayCitySmash::OnEnable() {
    BaseUI::OnEnable();
    AlignFooterWithBanner();
    for (const Entry& e : weapons_) SetActive(e.active, false);
    // MarkCity hides just the mark at the previous index, so the others are cleared here.
    for (const Entry& e : cities_) SetActive(e.active, false);
    // Entering the mode always loads the first city, so that is the one the picker marks.
    if (GeneralVariables* v = Vars()) v->currentCity = 0;
    MarkCity(0);
    ResetWeaponSelected();
    SetActive(trContainCity, false);
}

void UIGameplayCitySmash::OnDestroy() {
    // The identity test keeps a screen that registered itself later from being wiped out by the
    // destruction of an older one.
    if (GameMgr::instance && GameMgr::instance->uiMgr && GameMgr::instance->uiMgr->uiGameplayCitySmash == this) {
        GameMgr::instance->uiMgr->uiGameplayCitySmash = nullptr;
    }
    for (const Entry& e : weapons_) {
        // A countdown still running would go on writing to an overlay that is going away with the
        // screen.
        if (e.overlay) Engine::Tweens::Kill(e.overlay, false);
    }
    BaseUI::OnDestroy();
}

// Walks the subtree on each call, so it can reach children that Entry does not cache. Overlay, by
// contrast, returns the pointer Collect stored.
Engine::GameObject* UIGameplayCitySmash::WeaponPart(int i, const char* name) const {
    if (i < 0 || i >= int(weapons_.size()) || !weapons_[size_t(i)].button) return nullptr;
    Engine::Transform* t = TransformUltil::FindTransformRecursive(weapons_[size_t(i)].button, name);
    return t ? t->gameObject() : nullptr;
}

Engine::GameObject* UIGameplayCitySmash::CityPart(int i, const char* name) const {
    if (i < 0 || i >= int(cities_.size()) || !cities_[size_t(i)].button) return nullptr;
    Engine::Transform* t = TransformUltil::FindTransformRecursive(cities_[size_t(i)].button, name);
    return t ? t->gameObject() : nullptr;
}

Engine::Image* UIGameplayCitySmash::Overlay(int i) const {
    return i >= 0 && i < int(weapons_.size()) ? weapons_[size_t(i)].overlay : nullptr;
}

void UIGameplayCitySmash::StartCountdownOverlayWeapon(WeaponCitySmash _WeaponCitySmash) {
    GameDataMgr* data = Data();
    if (!data) return;
    // Maps the weapon type to its button position. The map must use the same order as
    // dataWeaponsCityDestroy, since the result indexes weapons_. A type missing from the map or
    // from the interval table gets no countdown.
    const auto row = data->newIndexWeaponCityDestroy.find(_WeaponCitySmash);
    const float* interval = GameConfig::IntervalSpawnWeaponCitySmash().Find(_WeaponCitySmash);
    if (row == data->newIndexWeaponCityDestroy.end() || !interval) return;
    Engine::Image* overlay = Overlay(row->second);
    if (!overlay) return;
    // Firing again during a countdown restarts it; with the old tween left alive, two would write
    // the same fill amount. The ease is linear, so with an interval of 2 seconds the overlay is
    // half full after 1.
    Engine::Tweens::Kill(overlay, false);
    overlay->SetFillAmount(1);
    Engine::Tweens::FillAmount(overlay, 0, *interval)->SetEase(Engine::Ease::Linear);
}

void UIGameplayCitySmash::ResetWeaponSelected() {
    // OnClickWeapon ignores a click on the current index, so -1 is what lets the same weapon be
    // picked again after a reset.
    current_index_weapon = -1;
    if (GeneralVariables* v = Vars()) v->weaponCitySmashSelected = WeaponCitySmash::None;
    for (const Entry& e : weapons_) {
        SetActive(e.active, false);
        if (e.name) e.name->SetColor(colorDefault);
        // The weapons are ready again: so is the look of their buttons.
        if (e.overlay) {
            // The tween has to stop before the fill is set to 0, or its next step would overwrite
            // that value.
            Engine::Tweens::Kill(e.overlay, false);
            e.overlay->SetFillAmount(0);
        }
    }
}

// Applies the selection without looking at the ad lock, so callers must have dealt with that. It
// reads the data row by the same index it checks against weapons_, which relies on one entry per
// row.
void UIGameplayCitySmash::SelectWeapon(int _index) {
    GameDataMgr* data = Data();
    if (!data || _index < 0 || _index >= int(weapons_.size())) return;
    // The old index is -1 after a reset, and then there is no earlier mark to remove.
    if (current_index_weapon >= 0 && current_index_weapon < int(weapons_.size())) {
        const Entry& old = weapons_[size_t(current_index_weapon)];
        SetActive(old.active, false);
        if (old.name) old.name->SetColor(colorDefault);
    }
    current_index_weapon = _index;
    if (GeneralVariables* v = Vars()) v->weaponCitySmashSelected = data->dataWeaponsCityDestroy[size_t(_index)].weaponType;
    const Entry& e = weapons_[size_t(_index)];
    SetActive(e.active, true);
    if (e.name) e.name->SetColor(colorActive);
}

void UIGameplayCitySmash::OnClickWeapon(int _index) {
    GameDataMgr* data = Data();
    if (!data || _index < 0 || _index >= int(data->dataWeaponsCityDestroy.size())) return;
    // A second click on the selected weapon leaves it selected; it does not toggle off.
    if (_index == current_index_weapon) return;
    if (data->dataWeaponsCityDestroy[size_t(_index)].isUnlockByAds) {
        if (GameAdsMgr::IsRewardReady()) {
            // The reward may arrive after the screen is gone, so the callback tests this reference
            // before it uses the captured pointer.
            Engine::ObjectRef<Engine::GameObject> self(gameObject());
            GameAdsMgr::ShowReward([this, self, _index] {
                if (self) UnlockWeapon(_index);
            });
        } else if (PopupMgr* p = Popups()) {
            p->ShowPopupText(kVideoNotAvailable, CanvasType::CanvasPopupGeneral);
        }
        // A click on a locked weapon changes no selection here; that waits for the reward
        // callback.
        return;
    }
    SelectWeapon(_index);
}

void UIGameplayCitySmash::UnlockWeapon(int _index) {
    GameDataMgr* data = Data();
    if (!data || _index < 0 || _index >= int(weapons_.size())) return;
    // The flag lives in the shared data row, so later clicks on this weapon go straight to
    // SelectWeapon.
    data->dataWeaponsCityDestroy[size_t(_index)].isUnlockByAds = false;
    SetActive(weapons_[size_t(_index)].ads, false);
    SelectWeapon(_index);
}

void UIGameplayCitySmash::MarkCity(int _index) {
    // The old mark goes off before the new one goes on, so marking the same city again, as
    // OnEnable does with 0, still ends with its mark showing. An index outside the list is
    // recorded but marks nothing.
    if (current_index_city >= 0 && current_index_city < int(cities_.size())) {
        SetActive(cities_[size_t(current_index_city)].active, false);
    }
    current_index_city = _index;
    if (GeneralVariables* v = Vars()) v->currentCity = _index;
    if (_index >= 0 && _index < int(cities_.size())) SetActive(cities_[size_t(_index)].active, true);
}

void UIGameplayCitySmash::ShowLoading() {
    // Off first, so that a loading overlay still showing starts its own hiding again.
    SetActive(go_loading, false);
    SetActive(go_loading, true);
}

void UIGameplayCitySmash::OnClickCity(int _index, bool _isShowAds) {
    GameDataMgr* data = Data();
    if (!data || _index < 0 || _index >= int(data->dataCitys.size())) return;
    // Picking the city already in play just closes the picker: no map load, no ad and no weapon
    // reset.
    if (_index == current_index_city) {
        SetActive(trContainCity, false);
        return;
    }
    if (data->dataCitys[size_t(_index)].isUnlockByAds) {
        if (GameAdsMgr::IsRewardReady()) {
            Engine::ObjectRef<Engine::GameObject> self(gameObject());
            // The city changes only once the reward comes in, while the picker closes right away
            // at the end of this method.
            GameAdsMgr::ShowReward([this, self, _index] {
                if (self) UnlockCity(_index);
            });
        } else if (PopupMgr* p = Popups()) {
            p->ShowPopupText(kVideoNotAvailable, CanvasType::CanvasPopupGameplay);
        }
    } else {
        MarkCity(_index);
        if (_isShowAds) {
            ShowLoading();
            // The delayed call captures nothing, so it does not depend on this screen still
            // existing when the half second is over.
            GameMgr::instance->DelayActionUseCoroutine(kInterDelay, [] { GameAdsMgr::ShowInter(nullptr); });
        }
        if (CitySmash::CitySmashMgr::instance) CitySmash::CitySmashMgr::instance->InitMap(_index);
        // Clears the selection and the cooldown overlays, so none carries over into the new city.
        ResetWeaponSelected();
    }
    SetActive(trContainCity, false);
}

// Takes the same steps as the free branch of OnClickCity, with the lock cleared first, but queues
// no interstitial after the rewarded ad.
void UIGameplayCitySmash::UnlockCity(int _index) {
    GameDataMgr* data = Data();
    if (!data || _index < 0 || _index >= int(cities_.size())) return;
    data->dataCitys[size_t(_index)].isUnlockByAds = false;
    SetActive(cities_[size_t(_index)].ads, false);
    MarkCity(_index);
    if (CitySmash::CitySmashMgr::instance) CitySmash::CitySmashMgr::instance->InitMap(_index);
    ResetWeaponSelected();
    ShowLoading();
}

void UIGameplayCitySmash::OnClickReset() {
    ShowLoading();
    // Ambient light is a global render setting, so it is put back explicitly rather than with the
    // screen's own state.
    Engine::RenderSettings::SetAmbientLight(GameConfig::ColorDefaultEnvironment);
    GameMgr::instance->DelayActionUseCoroutine(kInterDelay, [] { GameAdsMgr::ShowInter(nullptr); });
    ResetWeaponSelected();
    // The subscribers do the actual restart. The event comes after ResetWeaponSelected, so they
    // already find no weapon selected, and the current city index and its mark stay as they were.
    if (GameEvents* e = GameMgr::instance->gameEvents.get(); e && e->onRestartCityDestroy.Count() > 0) {
        e->onRestartCityDestroy();
    }
}
