/*
 * Translates typed settings into entries of PlayerPrefs. Some flags count as set once their key
 * exists, others are stored as 1 or 0, and each numeric read supplies its own default. Limits are
 * applied when a size is read, not when it is written. The sound and music setters also notify a
 * hook after storing.
 */
#include "MainGame/Scripts/Manager/PrefsMgr.h"

#include <algorithm>

#include <fmt/format.h>

#include "Engine/Prefs/PlayerPrefs.h"

using Engine::PlayerPrefs;

bool PrefsMgr::IsFirstPlay() { return !PlayerPrefs::HasKey(PrefFirstPlay); }
void PrefsMgr::SetIsFirstPlay(bool) { PlayerPrefs::SetInt(PrefFirstPlay, 1); }

bool PrefsMgr::IsTutorialDone() { return PlayerPrefs::HasKey(PrefTutorial); }
void PrefsMgr::SetIsTutorialDone(bool value) {
    if (value) PlayerPrefs::SetInt(PrefTutorial, 1);
}

float PrefsMgr::MusicVolume() { return PlayerPrefs::GetFloat(PrefMusicVolume, 0); }
void PrefsMgr::SetMusicVolume(float value) { PlayerPrefs::SetFloat(PrefMusicVolume, value); }
float PrefsMgr::SoundVolume() { return PlayerPrefs::GetFloat(PrefSoundVolume, 0); }
void PrefsMgr::SetSoundVolume(float value) { PlayerPrefs::SetFloat(PrefSoundVolume, value); }
int PrefsMgr::GraphicQuality() { return PlayerPrefs::GetInt(PrefGraphicQuality, 1); }
void PrefsMgr::SetGraphicQuality(int value) { PlayerPrefs::SetInt(PrefGraphicQuality, value); }

// The default of 1 means on until it is switched off.
bool PrefsMgr::SoundOn() { return PlayerPrefs::GetInt(PrefSoundOn, 1) == 1; }
void PrefsMgr::SetSoundOn(bool value) {
    PlayerPrefs::SetInt(PrefSoundOn, value ? 1 : 0);
    // Runs after the write, so a hook that reads SoundOn gets the new value. With no hook set,
    // only the store changes.
    if (onSoundOnChanged) onSoundOnChanged(value);
}
bool PrefsMgr::MusicOn() { return PlayerPrefs::GetInt(PrefMusicOn, 1) == 1; }
void PrefsMgr::SetMusicOn(bool value) {
    PlayerPrefs::SetInt(PrefMusicOn, value ? 1 : 0);
    if (onMusicOnChanged) onMusicOnChanged(value);
}

bool PrefsMgr::IsRateGame() { return PlayerPrefs::HasKey(PrefRateGame); }
void PrefsMgr::SetIsRateGame(bool value) {
    if (value) PlayerPrefs::SetInt(PrefRateGame, 1);
}

// An unset size reads 3; a stored 40 reads 10 and a stored 0 reads 1. The setter stores what it is
// given.
int PrefsMgr::BrushSize() { return std::clamp(PlayerPrefs::GetInt(PrefBrushSize, 3), kBrushSizeMin, kBrushSizeMax); }
void PrefsMgr::SetBrushSize(int value) { PlayerPrefs::SetInt(PrefBrushSize, value); }
int PrefsMgr::EraserSize() {
    return std::clamp(PlayerPrefs::GetInt(PrefEraserSize, 5), kEraserSizeMin, kEraserSizeMax);
}
void PrefsMgr::SetEraserSize(int value) { PlayerPrefs::SetInt(PrefEraserSize, value); }

// Slot 2 gives "Slot2". The pattern is written out here separately from PrefSlotSave, so the two
// must be kept alike; changing it would leave existing saves under keys no longer read.
std::string PrefsMgr::SlotKey(int slot) { return fmt::format("Slot{}", slot); }
void PrefsMgr::SaveToSlot(int slot, std::string_view xmldoc) { PlayerPrefs::SetString(SlotKey(slot), xmldoc); }
std::string PrefsMgr::LoadSlot(int slot) { return PlayerPrefs::GetString(SlotKey(slot), ""); }

int PrefsMgr::DislikeGame() { return PlayerPrefs::GetInt(PrefDislikeGame, 0); }
void PrefsMgr::SetDislikeGame(int value) { PlayerPrefs::SetInt(PrefDislikeGame, value); }
int PrefsMgr::SessionPlay() { return PlayerPrefs::GetInt(PrefSessionPlay, 0); }
void PrefsMgr::SetSessionPlay(int value) { PlayerPrefs::SetInt(PrefSessionPlay, value); }
