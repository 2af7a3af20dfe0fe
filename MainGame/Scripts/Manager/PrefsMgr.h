#pragma once
#include <string>
#include <string_view>

// The preferences the game keeps, each under a fixed key with a built-in default. Nothing is
// held in memory: every read and write goes to the preferences store.
class PrefsMgr {
public:
    static constexpr std::string_view PrefFirstPlay = "firstplay";
    static constexpr std::string_view PrefTutorial = "tutorial";
    static constexpr std::string_view PrefMusicVolume = "PrefMusicVolume";
    static constexpr std::string_view PrefSoundVolume = "PrefSoundVolume";
    static constexpr std::string_view PrefGraphicQuality = "GraphicQuality";
    static constexpr std::string_view PrefSoundOn = "SoundOn";
    static constexpr std::string_view PrefMusicOn = "MusicOn";
    static constexpr std::string_view PrefRateGame = "RateGame";
    static constexpr std::string_view PrefBrushSize = "BrushSize";
    static constexpr std::string_view PrefEraserSize = "EraserSize";
    static constexpr std::string_view PrefSlotSave = "Slot{0}";
    static constexpr std::string_view PrefDislikeGame = "dislikegame";
    static constexpr std::string_view PrefSessionPlay = "sessionplay";

    // True while the key is absent; writing either value marks it played for good.
    static bool IsFirstPlay();
    static void SetIsFirstPlay(bool value);
    // True once the key is present; writing false does nothing.
    static bool IsTutorialDone();
    static void SetIsTutorialDone(bool value);
    static float MusicVolume();
    static void SetMusicVolume(float value);
    static float SoundVolume();
    static void SetSoundVolume(float value);
    static int GraphicQuality();
    static void SetGraphicQuality(int value);
    // On exactly when the stored int is 1. Writing also switches the mixer when the sound
    // player exists.
    static bool SoundOn();
    static void SetSoundOn(bool value);
    static bool MusicOn();
    static void SetMusicOn(bool value);
    // True once the key is present; writing false does nothing.
    static bool IsRateGame();
    static void SetIsRateGame(bool value);
    // The sizes' ranges, shared with the settings popup's sliders: a stored size outside them
    // (a damaged file) reads as the nearest bound.
    static constexpr int kBrushSizeMin = 1;
    static constexpr int kBrushSizeMax = 10;
    static constexpr int kEraserSizeMin = 1;
    static constexpr int kEraserSizeMax = 15;
    static int BrushSize();
    static void SetBrushSize(int value);
    static int EraserSize();
    static void SetEraserSize(int value);
    static void SaveToSlot(int slot, std::string_view xmldoc);
    static std::string LoadSlot(int slot);
    static int DislikeGame();
    static void SetDislikeGame(int value);
    static int SessionPlay();
    static void SetSessionPlay(int value);

    // Called with the new switch after SoundOn / MusicOn are written (the sound player hooks
    // its mixer here when it exists).
    static inline void (*onSoundOnChanged)(bool) = nullptr;
    static inline void (*onMusicOnChanged)(bool) = nullptr;

private:
    static std::string SlotKey(int slot);
};
