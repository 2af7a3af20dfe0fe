#pragma once
#include <glm/vec2.hpp>
#include "Engine/Render/Color.h"
#include <string>
#include <vector>

#include "MainGame/Scripts/CitySmash/WeaponCitySmash.h"
#include "MainGame/Scripts/DotElement/AroundType.h"
#include "MainGame/Scripts/DotElement/DotElementType.h"
#include "MainGame/Scripts/GameLogic/Grid/ElementType.h"
#include "MainGame/Scripts/Utils/OrderedMap.h"
#include "MainGame/Scripts/Weapon/WeaponType.h"

// Limits and tables of the modes. The tables are built on first use and never change, except the
// two reward-lock lists, which shrink while the app runs.
class GameConfig {
public:
    // Life box: cap of live bodies per kind; kinds without an entry have no cap of their own.
    static const OrderedMap<DotElementType, int>& LIMIT_LIFEBOX_ELEMENT();
    // Unit offsets of the neighbour directions (x to the right, y upward).
    static const OrderedMap<AroundType, glm::vec2>& dictIndexArounds();
    // English display names of the sandbox kinds (fallback of the localised names).
    static const OrderedMap<ElementType, std::string>& dictNameSandboxElement();
    // Sandbox kinds that need a rewarded video before their first use in a run.
    static std::vector<ElementType>& elementSandboxLock();
    // Least time between two uses of a planet weapon (s).
    static const OrderedMap<WeaponType, float>& TimeDelaySpawnWeapon();
    static const OrderedMap<DotElementType, std::string>& dictNameLifeBoxElement();
    static std::vector<DotElementType>& elementLifeBoxLock();
    // Brush kinds of the life box, counted against LIMIT_DOT_ELEMENT.
    static const std::vector<DotElementType>& listDotElements();
    static const OrderedMap<WeaponCitySmash, float>& IntervalSpawnWeaponCitySmash();

    // The city's ambient colour normally and while it burns (r, g, b, a in 0..1).
    static constexpr Engine::Color ColorDefaultEnvironment{54 / 255.0f, 58 / 255.0f, 66 / 255.0f, 1.0f};
    static constexpr Engine::Color ColorFireEnvironment{212 / 255.0f, 85 / 255.0f, 0 / 255.0f, 1.0f};

    static constexpr int LIMIT_DOT_ELEMENT = 750;
    static constexpr int LIMIT_HUMAN_ELEMENT = 10;
    static constexpr int LIMIT_SPARK_ELEMENT = 100;
    static constexpr float TIME_DELAY_SHOW_LIMIT_ELEMENT = 3.0f;
    static constexpr float INTER_PLANETDESTROY_DELAY = 60.0f;
    static constexpr float INTER_LIFEBOX_DELAY = 60.0f;
    static constexpr float TIME_HIDE_POPUP_TEXT = 1.5f;
    static constexpr float TimePopupDelayShowAds = 1.5f;
    static constexpr int MinFireForever = 20;
    static constexpr bool IsOffAds = false;

    static constexpr int ThicknessGroundCTS = 19;
    static constexpr int ProbabilityDebrisFire = 9;
    static constexpr char char_split = ':';
    static constexpr bool IsRealease = true;
    static constexpr int GAME_VERSION_CODE = 5;
    static constexpr int TestUnlockToLevel = 130;
    static constexpr int MaxLevelCampain = 130;
    static constexpr float TIME_REVIVE = 5.0f;
    static constexpr int MAX_REVIVE = 1;
    static constexpr int MAX_REVIVE_LEVELMODE = 2;
    static constexpr float PARA_QUALITY_HIGH = 1.2f;
    static constexpr float PARA_QUALITY_MEDIUM = 1.0f;
    static constexpr float PARA_QUALITY_LOW = 0.8f;
    static constexpr int BONUS_GOLD = 1000;
    static constexpr int BONUS_HINT = 3;
    static constexpr int MAXLEVELWIN_SHOWRATE = 3;
    static constexpr int MAX_FREE_SPIN = 1;
    static constexpr int MAX_ADS_SPIN = 3;
    static constexpr int TimeCountDownRevive = 10;
    static constexpr float SpacingBannerToPopup = 10.0f;
    static constexpr int TimeDelayReloadBannerIOS = 60;
    static constexpr bool isTestBanner = false;
    static constexpr int MinTimeShowRate = 180;
    static constexpr bool OffAdsSplash = true;
    static constexpr float Damage_Laser = 3.0f;
    static constexpr float Damage_Missile = 95.0f;
    static constexpr float Damage_SmallRocket = 25.0f;
    static constexpr float Damage_LaserDragon = 3.0f;
    static constexpr float Damage_LaserShip1 = 3.0f;
    static constexpr float Damage_LaserShip2 = 5.0f;
    static constexpr float Damage_Meteorite = 100.0f;
    static constexpr float Damage_Bomb = 70.0f;
    static constexpr float Damame_Bulletwarship = 20.0f;
    static constexpr float Damage_SuperLaserDestroy = 25.0f;

    // Store page addresses: settings (see GameSettings).
    static std::string LINK_RATE_ANDROID();
    static std::string LINK_RATE_IOS();
    // The store page the rate popup opens (the Android one).
    static std::string LinkRateGame();
};
