/*
 * Gives every screen and popup a fixed number and pairs it with its text, which PopupMgr uses as
 * table key and in its error messages.
 */
#pragma once
#include <cstdint>

#include "MainGame/Scripts/Utils/EnumTable.h"

/* The values are written out so that adding or removing a name does not shift the others; 13 is
   unused. */
enum class PopupName : int32_t {
    UIHome = 0,
    UIGameplay = 1,
    PopupSetting = 2,
    PopupLoad = 3,
    PopupSaveLoad = 4,
    PopupConfirmSave = 5,
    PopupConfirmClear = 6,
    PopupToastElement = 7,
    PopupRate = 8,
    UIGameplayPixelPlanet = 9,
    PopupPause = 10,
    PopupSettingSound = 11,
    PopupChangeWeapon = 12,
    UIGameplayPsychic = 14,
    /* Has no row in PopupMgr's table: showing it throws, while hiding it does nothing. */
    PopupVideoNotAvailable = 15,
    UIGameplayCityDestroy = 16,
    PopupDelayShowAds = 17,
    PopupAdsMedium = 18,
};

/* A new popup needs an entry here as well as a row in PopupMgr::SetInfoToDict, or it has no path
   to load. */
GAME_ENUM_TABLE(PopupName,
    {PopupName::UIHome, "UIHome"},
    {PopupName::UIGameplay, "UIGameplay"},
    {PopupName::PopupSetting, "PopupSetting"},
    {PopupName::PopupLoad, "PopupLoad"},
    {PopupName::PopupSaveLoad, "PopupSaveLoad"},
    {PopupName::PopupConfirmSave, "PopupConfirmSave"},
    {PopupName::PopupConfirmClear, "PopupConfirmClear"},
    {PopupName::PopupToastElement, "PopupToastElement"},
    {PopupName::PopupRate, "PopupRate"},
    {PopupName::UIGameplayPixelPlanet, "UIGameplayPixelPlanet"},
    {PopupName::PopupPause, "PopupPause"},
    {PopupName::PopupSettingSound, "PopupSettingSound"},
    {PopupName::PopupChangeWeapon, "PopupChangeWeapon"},
    {PopupName::UIGameplayPsychic, "UIGameplayPsychic"},
    {PopupName::PopupVideoNotAvailable, "PopupVideoNotAvailable"},
    {PopupName::UIGameplayCityDestroy, "UIGameplayCityDestroy"},
    {PopupName::PopupDelayShowAds, "PopupDelayShowAds"},
    {PopupName::PopupAdsMedium, "PopupAdsMedium"});
