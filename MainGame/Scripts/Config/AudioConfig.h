/*
 * Gathers the volume limits and the paths by which sounds and music are loaded, all as
 * compile-time constants. Volumes are in decibels, where 0 leaves the signal unchanged and -50
 * scales its amplitude to about 0.003, so steps between the bounds are not linear in loudness. The
 * paths carry no file extension, and a wrong one still compiles.
 */
#pragma once
#include <string_view>

// Mixer bounds (dB) and the resource paths of the sounds and music.
class AudioConfig {
public:
    static constexpr float MIN_MUSIC_VOLUME = -50.0f;
    static constexpr float MIN_SFX_VOLUME = -50.0f;
    static constexpr float MAX_MUSIC_VOLUME = 0.0f;
    static constexpr float MAX_SFX_VOLUME = 0.0f;
    // Lies 40 dB below both minimums, so switched off is a separate level from the lowest setting
    // and must not be clamped to the MIN bounds.
    static constexpr float VOLUME_OFF = -90.0f;

    static constexpr std::string_view Music_LevelWin = "AudioSources/Musics/music_win";
    static constexpr std::string_view Music_LevelLose = "AudioSources/Musics/music_lose";
    static constexpr std::string_view Music_bghome = "AudioSources/Musics/music_home";
    static constexpr std::string_view Music_bggameplay = "AudioSources/Musics/music_gameplay";

    static constexpr std::string_view Sound_DropBlock = "AudioSources/Sounds/drop_block";
    static constexpr std::string_view Sound_cannon_explosion = "AudioSources/Sounds/cannon_fire";
    static constexpr std::string_view Sound_break_jewel = "AudioSources/Sounds/break_jewel";
    static constexpr std::string_view Sound_explosion_firework = "AudioSources/Sounds/explosion_firework";
    static constexpr std::string_view Sound_ting = "AudioSources/Sounds/ting";
    static constexpr std::string_view Sound_buttonTick = "AudioSources/Sounds/button_tick";
    static constexpr std::string_view Sound_pop = "AudioSources/Sounds/pop";
    static constexpr std::string_view Sound_whistle = "AudioSources/Sounds/whistle";
    static constexpr std::string_view Sound_ting2 = "AudioSources/Sounds/ting_2";
    static constexpr std::string_view Sound_Good = "AudioSources/Sounds/sound_good";
    static constexpr std::string_view Sound_Great = "AudioSources/Sounds/sound_great";
    static constexpr std::string_view Sound_Excellent = "AudioSources/Sounds/sound_excellent";

    // These four start at "Sounds/" and not at "AudioSources/Sounds/", so no common prefix can be
    // put in front of all sounds.
    static constexpr std::string_view Sound_Laser_Charge = "Sounds/soundlaser_charge";
    static constexpr std::string_view Sound_Laser_Beam = "Sounds/soundlaser_beam";
    static constexpr std::string_view Sound_Thunder_Strike = "Sounds/thunderStrike";
    static constexpr std::string_view Sound_EarthQuake = "Sounds/earthquake";
};
