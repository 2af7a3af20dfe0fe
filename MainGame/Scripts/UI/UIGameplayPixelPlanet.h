#pragma once
#include <vector>

#include "Engine/Render/Color.h"
#include "MainGame/Scripts/UI/BaseUI.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
} // namespace Engine

// The planet mode's screen: the two-row weapon bar in the footer, the hideable planet panel, and
// the reset, pause, sound-settings and change-planet buttons. The selected weapon goes to the
// planet manager; ad-locked weapons and planets open with a rewarded ad for the rest of the run.
class UIGameplayPixelPlanet : public BaseUI {
public:
    static constexpr const char* WeaponButtonPath = "UI/bt_weaponPrefab";
    static constexpr const char* PlanetButtonPath = "UI/bt_planetPrefab";

    // One button of the bar or the panel and its parts (direct children of the button).
    struct ItemButton {
        Engine::Button* button = nullptr;
        Engine::Text* txt_name = nullptr;
        Engine::Image* img_icon = nullptr;
        Engine::GameObject* active = nullptr;
        Engine::GameObject* go_ads = nullptr;
        Engine::Image* img_overlay = nullptr; // weapons only
    };

    Engine::RectTransform* trContainWeapon = nullptr;
    Engine::RectTransform* rectContentPlanet = nullptr;
    Engine::GameObject* trScrollviewPlanet = nullptr;
    Engine::GameObject* go_loading = nullptr;
    Engine::Button* bt_change_planet = nullptr;
    int current_index_weapon = -1;
    int current_index_planet = -1;
    float spacing_item_weapon = 210;
    float spacing_item_planet = 200;
    Engine::Color colorActive{0, 1, 0, 1};
    Engine::Color colorDefault{1, 1, 1, 1};
    bool isShowChangePlanet = false;
    std::vector<ItemButton> weaponButtons;
    std::vector<ItemButton> planetButtons;

    void Awake() override;
    void OnDestroy() override;
    void VisitFields(Engine::FieldVisitor& v) override;
    void GetAllComponents() override;
    void SetUIEvents() override;
    void OnEnable() override;
    // Hides the loading overlay once the planet's build, surface step included, is applied.
    void Update() override;

    void ResetWeaponSelected();
    void ResetPlanetSelected(int _defaulPlanet);
    void HidePanelChangePlanet();
    void OnClickWeapon(int _index);
    void OnClickPlanet(int _index);
    void OnClickReset();
    void OnClickChangePlanet();
    // Restarts weapon `_weapontype`'s cooldown overlay: fill 1 draining to 0 over its cooldown.
    void StartCountdownOverlayWeapon(int _weapontype);

    // The bar's width for `n` weapon rows (two rows of buttons) and the panel content's for `m`.
    static float WeaponBarWidth(int n, float spacing);
    static float PlanetContentWidth(int m, float spacing);

private:
    void SelectWeapon(int _index);
    void SwitchTo(int _index);
    bool StillShown() const;
};
