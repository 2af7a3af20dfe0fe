/*
 * Fixes the number of each remote-configuration key and pairs it with its text through
 * GAME_ENUM_TABLE. In each row the text equals the enumerator's name, so adding or renaming a key
 * means changing the enum and the table together.
 */
#pragma once
#include <cstdint>

#include "MainGame/Scripts/Utils/EnumTable.h"

// The game's remote-configuration keys.
enum class FirebaseRemoteKey : int32_t {
    DelayShowAdsBreak = 0,
    AdsBreakIsMrec = 1,
    IsFixSizePanelMrec = 2,
    SizePanelMrec = 3,
    IsShowMrecBackHome = 4,
    IsShowMrecEnterGame = 5,
};

GAME_ENUM_TABLE(FirebaseRemoteKey,
    {FirebaseRemoteKey::DelayShowAdsBreak, "DelayShowAdsBreak"},
    {FirebaseRemoteKey::AdsBreakIsMrec, "AdsBreakIsMrec"},
    {FirebaseRemoteKey::IsFixSizePanelMrec, "IsFixSizePanelMrec"},
    {FirebaseRemoteKey::SizePanelMrec, "SizePanelMrec"},
    {FirebaseRemoteKey::IsShowMrecBackHome, "IsShowMrecBackHome"},
    {FirebaseRemoteKey::IsShowMrecEnterGame, "IsShowMrecEnterGame"});
