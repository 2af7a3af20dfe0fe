#pragma once
#include "MainGame/Scripts/CitySmash/WeaponCitySmash.h"
#include "MainGame/Scripts/UI/BaseUI.h"

// The city mode's screen. It puts itself in UIMgr when it is created.
class UIGameplayCitySmash : public BaseUI {
public:
    // The weapon whose cooldown the screen shows last, and when it was used (game clock).
    WeaponCitySmash countdownWeapon = WeaponCitySmash::None;
    double countdownStart = 0;

    void GetAllComponents() override;
    void OnDestroy() override;

    // Shows the weapon's cooldown from now.
    void StartCountdownOverlayWeapon(WeaponCitySmash weapon);
};
