/*
 * Plays sounds by resource path and sets the mixer's music and sound volumes. Each path has one
 * cached player object, made on first use or by a preload, and PlaySound either restarts that
 * player or spawns a pooled copy of it. Timed stops and returns to the pool go through
 * GameMgr::DelayAction. The preference switches reach the latest AudioMgr through the file-level
 * pointer current, which the constructor sets and the destructor clears.
 */
#include "MainGame/Scripts/Manager/AudioMgr.h"

#include <stdexcept>

#include <glm/gtc/quaternion.hpp>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioMixer.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/Random.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Scene/GameObject.h"
#include "MainGame/Scripts/Config/AudioConfig.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Manager/PrefsMgr.h"
#include "MainGame/Scripts/Utils/SimplePool.h"

namespace {
// The player the preference switches reach; the hooks of PrefsMgr are plain functions.
AudioMgr* current = nullptr;
} // namespace

// The hooks capture nothing and look at current when called, so they may stay installed after this
// object is gone. A missing mixer is logged but not fatal: Route then assigns null, and the stored
// switches are skipped.
AudioMgr::AudioMgr(GameMgr* gameMgr) : gameMgr(gameMgr) {
    mainMixed = Engine::Resources::Load<Engine::AudioMixer>(MixerResource);
    if (!mainMixed) Engine::Debug::LogError(std::string("AudioMgr: no mixer \"") + MixerResource + "\"");
    current = this;
    PrefsMgr::onSoundOnChanged = [](bool on) {
        if (current) current->SetSoundOn(on);
    };
    PrefsMgr::onMusicOnChanged = [](bool on) {
        if (current) current->SetMusicOn(on);
    };
    ApplyStoredSwitches();
}

AudioMgr::~AudioMgr() {
    // If a newer AudioMgr was built before this one is destroyed, the pointer already belongs to
    // the newer one and must stay.
    if (current == this) current = nullptr;
}

void AudioMgr::Route(Engine::GameObject* player, const std::string& soundName) const {
    // A search from position 0 backwards can match only at the start, so this is a prefix test:
    // "AudioSources/Musics/music_home" is music, while a path with that folder further in is a
    // sound.
    const bool music = soundName.rfind(MusicFolder, 0) == 0;
    Engine::AudioMixerGroup* group = mainMixed ? mainMixed->FindGroup(music ? "Music" : "Sound") : nullptr;
    // CreatePlayer calls this after switching the player off, so the search has to include
    // inactive objects.
    for (Engine::AudioSource* s : player->GetComponentsInChildren<Engine::AudioSource>(true)) {
        s->mixer = mainMixed;
        s->outputAudioMixerGroup = group;
    }
}

// The copy outlives scene changes and stays inactive until it is played. It is cached only once an
// audio source was found, so a failed sound leaves no entry and the next request tries again.
Engine::AudioSource* AudioMgr::CreatePlayer(const std::string& soundName,
                                            const std::shared_ptr<Engine::GameObject>& prefab) {
    Engine::GameObject* player = Engine::Object::Instantiate(prefab);
    if (!player) {
        Engine::Debug::LogError("AudioMgr: cannot copy the sound \"" + soundName + "\"");
        return nullptr;
    }
    Engine::Object::DontDestroyOnLoad(player);
    player->SetActive(false);
    auto* source = player->GetComponentInChildren<Engine::AudioSource>(true);
    if (!source) {
        Engine::Debug::LogError("AudioMgr: the sound \"" + soundName + "\" has no audio source");
        Engine::Object::Destroy(player);
        return nullptr;
    }
    Route(player, soundName);
    dictAudiosource[soundName] = source;
    return source;
}

// An entry can outlast its player object; Get then gives null, and the player is built again from
// the template and replaces the old entry. Returns null, with the error already logged, when that
// fails.
Engine::AudioSource* AudioMgr::EnsurePlayer(const std::string& soundName) {
    if (auto it = dictAudiosource.find(soundName); it != dictAudiosource.end()) {
        if (Engine::AudioSource* s = it->second.Get()) return s;
    }
    auto prefab = Engine::Resources::Load<Engine::GameObject>(soundName);
    if (!prefab) {
        Engine::Debug::LogError("AudioMgr: no sound template \"" + soundName + "\"");
        return nullptr;
    }
    return CreatePlayer(soundName, prefab);
}

void AudioMgr::PlaySound(const std::string& soundName, bool ignoreDuplicate) {
    Engine::AudioSource* source = EnsurePlayer(soundName);
    if (!source) return;
    if (ignoreDuplicate) {
        source->gameObject()->SetActive(true);
        source->Play();
        return;
    }
    // The cached player serves as the pool's template, so several copies of one sound can overlap
    // while the player itself is left alone.
    Engine::GameObject* copy = SimplePool::Spawn(source->gameObject(), glm::vec3(0), glm::quat(1, 0, 0, 0));
    Route(copy, soundName);
    auto* copySource = copy->GetComponentInChildren<Engine::AudioSource>(true);
    if (!copySource) return;
    copySource->Play();
    // A source without a clip counts as 0 seconds long, so its copy is still handed back.
    const float length = copySource->clip ? copySource->clip->length() : 0.0f;
    // The copy may be destroyed before the delay ends, so the callback holds an ObjectRef and
    // despawns the copy only if it still resolves.
    Engine::ObjectRef<Engine::GameObject> ref(copy);
    GameMgr::DelayAction(length, [ref] {
        if (Engine::GameObject* go = ref.Get()) SimplePool::Despawn(go);
    });
}

void AudioMgr::PlaySoundLoop(const std::string& soundName, float timePlay) {
    Engine::AudioSource* source = EnsurePlayer(soundName);
    if (!source) return;
    source->gameObject()->SetActive(true);
    source->Play();
    GameMgr::DelayAction(timePlay, [this, soundName] {
        // The callback can run after this AudioMgr is gone; comparing the pointer with current
        // reads no member. StopSound then looks the path up again, so a player rebuilt in the
        // meantime is the one stopped.
        if (current == this) StopSound(soundName);
    });
}

// Reaches only the cached player: pooled copies started by PlaySound without ignoreDuplicate play
// on. A path without an entry is ignored.
void AudioMgr::StopSound(const std::string& soundName) {
    auto it = dictAudiosource.find(soundName);
    if (it == dictAudiosource.end()) return;
    if (Engine::AudioSource* s = it->second.Get()) s->Stop();
}

// Two kinds of absence differ here: an unknown path throws, while a known path whose player was
// destroyed gives null, which the caller must check.
Engine::AudioSource* AudioMgr::GetAudioSource(const std::string& soundName) const {
    auto it = dictAudiosource.find(soundName);
    if (it == dictAudiosource.end()) throw std::out_of_range("AudioMgr: no player for \"" + soundName + "\"");
    return it->second.Get();
}

void AudioMgr::PlayRandomMusicHome() {
    if (musicHomes.empty()) return;
    // Relies on Range leaving out its upper bound: with one path the call is Range(0, 1) and has
    // to give 0.
    PlaySound(musicHomes[size_t(Engine::Random::Range(0, int(musicHomes.size())))], true);
}

void AudioMgr::PlayRandomMusicGameplay() {
    if (musicGameplays.empty()) return;
    PlaySound(musicGameplays[size_t(Engine::Random::Range(0, int(musicGameplays.size())))], true);
}

void AudioMgr::StopAllMusicHome() {
    for (const auto& p : musicHomes) StopSound(p);
}

void AudioMgr::StopAllMuiscGameplay() {
    for (const auto& p : musicGameplays) StopSound(p);
}

void AudioMgr::SetParameter(const std::string& parameter, float db) {
    if (!mainMixed) {
        Engine::Debug::LogError("AudioMgr: no mixer to set \"" + parameter + "\" on");
        return;
    }
    if (!mainMixed->SetFloat(parameter, db)) {
        Engine::Debug::LogError("AudioMgr: the mixer has no parameter \"" + parameter + "\"");
    }
}

void AudioMgr::SetMusicOn(bool on) { SetParameter(IDMixer_music, on ? 0.0f : AudioConfig::VOLUME_OFF); }

void AudioMgr::SetSoundOn(bool on) { SetParameter(IDMixer_sound, on ? 0.0f : AudioConfig::VOLUME_OFF); }

void AudioMgr::SetMusicVolume(float db) {
    // A level exactly at the minimum already counts as off.
    SetParameter(IDMixer_music, db <= AudioConfig::MIN_MUSIC_VOLUME ? AudioConfig::VOLUME_OFF : db);
}

void AudioMgr::SetSoundVolume(float db) {
    // The music minimum is the threshold for this channel too, so both turn off at the same level.
    SetParameter(IDMixer_sound, db <= AudioConfig::MIN_MUSIC_VOLUME ? AudioConfig::VOLUME_OFF : db);
}

void AudioMgr::ApplyStoredSwitches() {
    // The constructor has already reported the missing mixer; going on would log one more error
    // for each switch.
    if (!mainMixed) return;
    SetMusicOn(PrefsMgr::MusicOn());
    SetSoundOn(PrefsMgr::SoundOn());
}

// Finishes within the call. A path that fails is logged by EnsurePlayer and does not hold back the
// callback.
void AudioMgr::LoadAudioSync(std::function<void()> callbackLoadDone) {
    for (const auto& p : pathsAudiosource) EnsurePlayer(p);
    if (callbackLoadDone) callbackLoadDone();
}

// The counter gets the full count before the first request, so a load that finishes early cannot
// bring it to 0 too soon. With three paths it goes 3, 2, 1, 0, and the last step runs the
// callback. An empty list writes 0 at once, which runs the callback right here.
void AudioMgr::LoadAudioAsync(std::function<void()> callbackLoadDone) {
    callbackLoadAsyncDone = std::move(callbackLoadDone);
    SetMaxObjectLoadAsync(int(pathsAudiosource.size()));
    if (pathsAudiosource.empty() || !gameMgr) return;
    for (const auto& p : pathsAudiosource) {
        gameMgr->LoadObjectAsync(p, [this, p](const std::shared_ptr<Engine::ResourceRequest<Engine::GameObject>>& request) {
            auto known = dictAudiosource.find(p);
            if (known != dictAudiosource.end() && known->second) {
                // Played before the load finished: that player stays the one.
            } else if (request->asset()) {
                CreatePlayer(p, request->asset());
            } else {
                Engine::Debug::LogError("AudioMgr: no sound template \"" + p + "\"");
            }
            // Counts down after a failed load as well, so one missing template cannot keep the
            // callback from running.
            SetMaxObjectLoadAsync(MaxObjectLoadAsync() - 1);
        });
    }
}

// Tests the value written, not a change from the one before.
void AudioMgr::SetMaxObjectLoadAsync(int value) {
    _maxojectloadasync = value;
    if (value == 0 && callbackLoadAsyncDone) callbackLoadAsyncDone();
}
