/*
 * Opens and closes the SDL_mixer device, shares out its channels and refreshes the registered
 * sources. Play records which source a channel serves, and Stop and SetVolume act only while that
 * record still names the caller. Update hangs on the runtime's service poll and runs with or
 * without a device, so clips also end in silent runs. The state is one unlocked static.
 */
#include "Engine/Audio/AudioSystem.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Engine/Audio/AlsaMessages.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Debug.h"
#include "Engine/Runtime/Runtime.h"

namespace Engine {
namespace {
constexpr int kChannels = 32;
struct State {
    bool open = false;
    uint64_t generation = 0;
    bool installed = false;
    // The source that last started a sound on each channel; null for one-shots and halted
    // channels.
    std::vector<AudioSource*> owners = std::vector<AudioSource*>(kChannels, nullptr);
    std::vector<AudioSource*> sources;
};
State& S() {
    static State s;
    return s;
}
void Install() {
    // Init and Register both come here, so the flag keeps Update from being hooked in twice.
    if (S().installed) return;
    S().installed = true;
    Runtime::Get().onServicePoll.Add([] { AudioSystem::Update(); });
}
} // namespace

bool AudioSystem::Init(bool silent) {
    // Done before the early returns, so a silent run gets its updates too.
    Install();
    if (S().open) return true;
    if (silent) return false;
    AlsaMessages::Silence();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogWarning(std::string("AudioSystem: no audio, playing silently: ") + SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Debug::LogWarning(std::string("AudioSystem: no audio device, playing silently: ") + Mix_GetError());
        // Balances the SDL_InitSubSystem above, which SDL counts.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(kChannels);
    S().open = true;
    ++S().generation;
    return true;
}

void AudioSystem::Shutdown() {
    if (!S().open) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    S().open = false;
    // Opening and closing both move the number: 1 after the first Init, 2 after Shutdown, 3 after
    // the next Init. Anything made for an earlier device can be told by its older number.
    ++S().generation;
    std::fill(S().owners.begin(), S().owners.end(), nullptr);
}

bool AudioSystem::isOpen() { return S().open; }
uint64_t AudioSystem::deviceGeneration() { return S().generation; }

int AudioSystem::Play(AudioSource* owner, void* chunk, bool loop, float volume01) {
    if (!S().open || !chunk) return -1;
    // The first -1 asks for any free channel; the last argument counts repeats, with -1 for
    // endless. When all channels are busy the call gives -1 and the sound is not heard.
    const int ch = Mix_PlayChannel(-1, static_cast<Mix_Chunk*>(chunk), loop ? -1 : 0);
    if (ch < 0 || ch >= kChannels) return -1;
    // Written for a null owner too, so a source whose sound ended here loses its claim and cannot
    // stop the new one.
    S().owners[static_cast<size_t>(ch)] = owner;
    // The channel is known only after the start, so its volume is set here. MIX_MAX_VOLUME is 128:
    // 0.5 becomes 64, and mixer gains above 1 are capped.
    Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume01, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    return ch;
}

void AudioSystem::Stop(AudioSource* owner, int channel) {
    if (!S().open || channel < 0 || channel >= kChannels) return;
    // A channel that finished may already serve another source.
    if (S().owners[static_cast<size_t>(channel)] != owner) return;
    Mix_HaltChannel(channel);
    S().owners[static_cast<size_t>(channel)] = nullptr;
}

void AudioSystem::SetVolume(AudioSource* owner, int channel, float volume01) {
    if (!S().open || channel < 0 || channel >= kChannels || S().owners[static_cast<size_t>(channel)] != owner) return;
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume01, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void AudioSystem::Register(AudioSource* s) {
    Install();
    S().sources.push_back(s);
}
void AudioSystem::Unregister(AudioSource* s) {
    std::erase(S().sources, s);
    // Without this, a new source at the same address would pass for the owner of an old channel.
    for (auto& o : S().owners) {
        if (o == s) o = nullptr;
    }
}

void AudioSystem::Update() {
    // Refresh must not register or unregister sources, as that would change the list during the
    // loop.
    for (AudioSource* s : S().sources) s->Refresh();
}

} // namespace Engine
