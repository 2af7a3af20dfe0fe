#pragma once
#include <memory>
#include <vector>

#include "Engine/Render/Color.h"
#include "MainGame/Scripts/CitySmash/WeaponCitySmash.h"
#include "MainGame/Scripts/UI/BaseUI.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
} // namespace Engine

// The city mode's screen: the weapon bar with each weapon's cooldown, the city picker, reset,
// pause and settings. It puts itself in UIMgr when it is created.
class UIGameplayCitySmash : public BaseUI {
public:
    Engine::Button* bt_reset = nullptr;
    Engine::RectTransform* trContainWeapon = nullptr;
    int current_index_weapon = -1;
    Engine::Color colorActive{0, 1, 0, 1};
    Engine::Color colorDefault{1, 1, 1, 1};
    float spacing_item_weapon = 220;
    float spacing_item_city = 353;
    Engine::RectTransform* rectContentCity = nullptr;
    int current_index_city = 0;
    Engine::GameObject* go_loading = nullptr;
    Engine::GameObject* trContainCity = nullptr;
    // Game seconds between a city change or reset and its interstitial.
    static constexpr float kInterDelay = 0.5f;

    void VisitFields(Engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDestroy() override;
    void GetAllComponents() override;
    void SetUIEvents() override;

    // Fills the weapon's overlay and empties it over the weapon's interval.
    void StartCountdownOverlayWeapon(WeaponCitySmash _WeaponCitySmash);
    void OnClickWeapon(int _index);
    void OnClickCity(int _index, bool _isShowAds);
    // No weapon selected; every overlay empty and its countdown stopped.
    void ResetWeaponSelected();
    // The reset button: the city restarts.
    void OnClickReset();

    // The parts of weapon button i and city button i (none when absent).
    Engine::GameObject* WeaponPart(int i, const char* name) const;
    Engine::GameObject* CityPart(int i, const char* name) const;
    Engine::Image* Overlay(int i) const;

private:
    struct Entry {
        Engine::Transform* button = nullptr;
        Engine::GameObject* active = nullptr;
        Engine::GameObject* ads = nullptr;
        Engine::Text* name = nullptr;
        Engine::Image* overlay = nullptr;
    };
    static Entry Collect(Engine::Transform* button);
    void SelectWeapon(int _index);
    void UnlockWeapon(int _index);
    void UnlockCity(int _index);
    void MarkCity(int _index);
    void ShowLoading();

    std::vector<Entry> weapons_;
    std::vector<Entry> cities_;
};
