#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Scene/Object.h"

namespace Engine {
class AudioMixer;
class AudioSource;
class GameObject;
} // namespace Engine

class GameMgr;

// Plays the game's sounds through the mixer "MainMixed": music and sound each have a volume
// parameter of their own. A sound is an object template carrying an audio source with its clip,
// named by its resource path.
class AudioMgr {
public:
    static constexpr const char* MixerResource = "MainMixed";
    // Sounds whose path lies here play through the music group; all others through the sound group.
    static constexpr const char* MusicFolder = "AudioSources/Musics/";

    explicit AudioMgr(GameMgr* gameMgr);
    ~AudioMgr();
    AudioMgr(const AudioMgr&) = delete;
    AudioMgr& operator=(const AudioMgr&) = delete;

    GameMgr* gameMgr;
    // The source of each sound's one player object, by path.
    std::map<std::string, Engine::ObjectRef<Engine::AudioSource>> dictAudiosource;
    std::vector<std::string> pathsAudiosource;
    std::shared_ptr<Engine::AudioMixer> mainMixed;
    std::string IDMixer_music = "MusicVolume";
    std::string IDMixer_sound = "SoundVolume";
    std::vector<std::string> musicHomes{"AudioSources/Musics/music_home"};
    std::vector<std::string> musicGameplays{"AudioSources/Musics/music_gameplay"};
    std::function<void()> callbackLoadAsyncDone;

    // ignoreDuplicate: restart the sound's one player (it never overlaps itself); otherwise a
    // pooled copy plays and goes back to the pool after the clip's length in real time.
    void PlaySound(const std::string& soundName, bool ignoreDuplicate);
    // Plays the sound's player and stops it after timePlay real seconds.
    void PlaySoundLoop(const std::string& soundName, float timePlay);
    void StopSound(const std::string& soundName);
    // The sound's cached source; a path never played throws std::out_of_range.
    Engine::AudioSource* GetAudioSource(const std::string& soundName) const;
    void PlayRandomMusicHome();
    void PlayRandomMusicGameplay();
    void StopAllMusicHome();
    void StopAllMuiscGameplay();

    // 0 dB when on, AudioConfig::VOLUME_OFF when off.
    void SetMusicOn(bool on);
    void SetSoundOn(bool on);
    // Decibels; AudioConfig::MIN_MUSIC_VOLUME or below turns the channel off.
    void SetMusicVolume(float db);
    void SetSoundVolume(float db);
    // Puts the stored sound and music switches on the mixer (done at creation as well).
    void ApplyStoredSwitches();

    void LoadAudioSync(std::function<void()> callbackLoadDone);
    void LoadAudioAsync(std::function<void()> callbackLoadDone);
    int MaxObjectLoadAsync() const { return _maxojectloadasync; }
    // Reaching 0 runs callbackLoadAsyncDone.
    void SetMaxObjectLoadAsync(int value);

private:
    Engine::AudioSource* EnsurePlayer(const std::string& soundName);
    Engine::AudioSource* CreatePlayer(const std::string& soundName, const std::shared_ptr<Engine::GameObject>& prefab);
    void Route(Engine::GameObject* player, const std::string& soundName) const;
    void SetParameter(const std::string& parameter, float db);

    int _maxojectloadasync = 0;
};
