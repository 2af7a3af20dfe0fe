#pragma once
#include <cstdint>

namespace Engine {

class AudioSource;

// The sound device (SDL2_mixer) or, when there is none or the run is headless, silence with
// the same timings: sources play by the clock whether or not anything is heard. Sound runs on
// real time, so the game's time scale does not touch it.
class AudioSystem {
public:
    // Opens the device unless silent is asked; falls back to silence (logged) when it cannot.
    static bool Init(bool silent);
    static void Shutdown();
    static bool isOpen();
    static uint64_t deviceGeneration();
    // Once per frame: volumes follow the mixer, finished one-shots free their channels.
    static void Update();

    // --- Used by sources ---
    static int Play(AudioSource* owner, void* chunk, bool loop, float volume01);
    static void Stop(AudioSource* owner, int channel);
    static void SetVolume(AudioSource* owner, int channel, float volume01);
    static void Register(AudioSource* s);
    static void Unregister(AudioSource* s);
};

} // namespace Engine
