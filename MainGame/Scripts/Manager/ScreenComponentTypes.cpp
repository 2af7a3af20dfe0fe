/*
 * Gathers the component registrations for screens, popups, managers, elements and weapons behind
 * one call. Shell types and layers come first, then classes registered directly by name, mixed
 * with calls to groups that register their own sets. The result lives in the engine's component
 * registry, not in this class, so the call has to come before templates naming these types are
 * read.
 */
#include "MainGame/Scripts/Manager/ScreenComponentTypes.h"

#include "Engine/Resources/ComponentRegistry.h"
#include "MainGame/Scripts/1Test/TestComponentTypes.h"
#include "MainGame/Scripts/CitySmash/CityComponentTypes.h"
#include "MainGame/Scripts/CitySmash/CityObjectComponentTypes.h"
#include "MainGame/Scripts/CitySmash/Weapons/CityWeaponComponentTypes.h"
#include "MainGame/Scripts/GameLogic/GridMgr.h"
#include "MainGame/Scripts/GameLogic/PlanetComponentTypes.h"
#include "MainGame/Scripts/DotElement/BaseDotElement.h"
#include "MainGame/Scripts/DotElement/CreatureComponentTypes.h"
#include "MainGame/Scripts/DotElement/FireElement.h"
#include "MainGame/Scripts/DotElement/GunpowderElement.h"
#include "MainGame/Scripts/DotElement/PlantComponentTypes.h"
#include "MainGame/Scripts/DotElement/SparkElement.h"
#include "MainGame/Scripts/DotElement/ThunderElement.h"
#include "MainGame/Scripts/DotElement/VaporElement.h"
#include "MainGame/Scripts/GameLogic/PsychicDustMgr.h"
#include "MainGame/Scripts/GameLogic/SpawnWater.h"
#include "MainGame/Scripts/Manager/LayermaskMgr.h"
#include "MainGame/Scripts/Manager/LoadingMgr.h"
#include "MainGame/Scripts/Manager/ShellComponentTypes.h"
#include "MainGame/Scripts/Manager/SpriteMgr.h"
#include "MainGame/Scripts/UI/BaseUI.h"
#include "MainGame/Scripts/UI/ModeScreenPauseButton.h"
#include "MainGame/Scripts/UI/PopupAdsMedium.h"
#include "MainGame/Scripts/UI/PopupChangeWeapon.h"
#include "MainGame/Scripts/UI/PopupConfirmClear.h"
#include "MainGame/Scripts/UI/PopupDelayShowAds.h"
#include "MainGame/Scripts/UI/PopupPause.h"
#include "MainGame/Scripts/UI/PopupRate.h"
#include "MainGame/Scripts/UI/PopupSetting.h"
#include "MainGame/Scripts/UI/PopupSettingSound.h"
#include "MainGame/Scripts/UI/PopupText.h"
#include "MainGame/Scripts/UI/PopupToastElement.h"
#include "MainGame/Scripts/UI/SaveSlotActions.h"
#include "MainGame/Scripts/UI/ToastUIAnimatorEvent.h"
#include "MainGame/Scripts/UI/UIBoundary.h"
#include "MainGame/Scripts/UI/UIGameplay.h"
#include "MainGame/Scripts/UI/UIGameplayPsychic.h"
#include "MainGame/Scripts/UI/UIHome.h"
#include "MainGame/Scripts/Weapon/CreatureWeaponComponentTypes.h"
#include "MainGame/Scripts/Weapon/WeaponComponentTypes.h"

// A new component class used by a template needs a line here or in one of the groups called below.
// The direct lines bind a C++ type to the text name that templates use.
void ScreenComponentTypes::Register() {
    using Engine::ComponentRegistry;
    // This brings in the 2D physics types and GameMgr along with the shared effect and utility
    // components, so they are not listed again below.
    ShellComponentTypes::Register();
    // Sets up layers rather than a component type, which is why it does not go through the
    // component registry's Register call.
    LayermaskMgr::RegisterLayers();
    // The string is the name looked up from template data, separate from the C++ identifier.
    // Renaming a class without keeping its string, or changing the templates with it, would break
    // that link.
    ComponentRegistry::Register<BaseUI>("BaseUI");
    ComponentRegistry::Register<UIHome>("UIHome");
    ComponentRegistry::Register<UIBoundary>("UIBoundary");
    ComponentRegistry::Register<PopupText>("PopupText");
    ComponentRegistry::Register<ToastUIAnimatorEvent>("ToastUIAnimatorEvent");
    ComponentRegistry::Register<PopupPause>("PopupPause");
    ComponentRegistry::Register<PopupSetting>("PopupSetting");
    ComponentRegistry::Register<PopupSettingSound>("PopupSettingSound");
    ComponentRegistry::Register<PopupConfirmClear>("PopupConfirmClear");
    ComponentRegistry::Register<PopupChangeWeapon>("PopupChangeWeapon");
    ComponentRegistry::Register<PopupDelayShowAds>("PopupDelayShowAds");
    ComponentRegistry::Register<PopupAdsMedium>("PopupAdsMedium");
    ComponentRegistry::Register<PopupRate>("PopupRate");
    ComponentRegistry::Register<PopupToastElement>("PopupToastElement");
    ComponentRegistry::Register<ModeScreenPauseButton>("ModeScreenPauseButton");
    ComponentRegistry::Register<LoadingMgr>("LoadingMgr");
    // The same type and name are also registered by SpriteMgr::RegisterType, both at static
    // initialization and when its holder is created, so this pair must stay identical to the one
    // there.
    ComponentRegistry::Register<SpriteMgr>("SpriteMgr");
    ComponentRegistry::Register<GridMgr>("GridMgr");
    ComponentRegistry::Register<PsychicDustMgr>("PsychicDustMgr");
    ComponentRegistry::Register<SpawnWater>("SpawnWater");
    ComponentRegistry::Register<BaseDotElement>("BaseDotElement");
    ComponentRegistry::Register<FireElement>("FireElement");
    ComponentRegistry::Register<GunpowderElement>("GunpowderElement");
    ComponentRegistry::Register<SparkElement>("SparkElement");
    ComponentRegistry::Register<ThunderElement>("ThunderElement");
    ComponentRegistry::Register<VaporElement>("VaporElement");
    // Plant and creature types are kept in their own groups; add a new one there, while the
    // elements registered singly above stay in this list.
    PlantComponentTypes::Register();
    CreatureComponentTypes::Register();
    ComponentRegistry::Register<UIGameplayPsychic>("UIGameplayPsychic");
    PlanetComponentTypes::Register();
    CityComponentTypes::Register();
    // This group and the city weapons live in the CitySmash namespace, whereas CityComponentTypes
    // just above is global, hence the different qualification.
    CitySmash::CityObjectComponentTypes::Register();
    CitySmash::CityWeaponComponentTypes::Register();
    SaveSlotActions::RegisterComponents();
    // The sandbox screen registers itself through its own static method, so its registered name is
    // kept with that class and not in this list.
    UIGameplay::RegisterType();
    // Runs unconditionally, so the test component types are registered in each build that calls
    // this method.
    TestComponentTypes::Register();
    WeaponComponentTypes::Register();
    CreatureWeaponComponentTypes::Register();
}
