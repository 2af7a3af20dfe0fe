/*
 * Checks playback timing and mixing without anyone having to listen: silent WAV bytes built in
 * memory become a clip, and a shared routine times it under the silent backend and again under the
 * device backend. The calling test sets up the backend before the routine runs. Further tests feed
 * broken bytes to the clip loader and work the mixer's decibel parameters through a parent group.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioMixer.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/Time.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"

using namespace Engine;

namespace {
// A mono 16-bit PCM WAV of `frames` silent frames.
std::vector<uint8_t> Wav(int rate, int frames) {
    // 44 bytes of header, then two zero bytes a frame: 4000 frames make 8044 bytes, with 8036 in
    // the RIFF size and 8000 in the data size. The fields are copied in the host's byte order,
    // which has to be little-endian for WAV.
    std::vector<uint8_t> b(44 + static_cast<size_t>(frames) * 2, 0);
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
    auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&b[at], &v, 2); };
    std::memcpy(&b[0], "RIFF", 4);
    put32(4, static_cast<uint32_t>(b.size() - 8));
    std::memcpy(&b[8], "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);
    put16(22, 1);
    put32(24, static_cast<uint32_t>(rate));
    put32(28, static_cast<uint32_t>(rate * 2));
    put16(32, 2);
    put16(34, 16);
    std::memcpy(&b[36], "data", 4);
    put32(40, static_cast<uint32_t>(frames * 2));
    return b;
}

void PlaysForItsLengthOnTheRealClock() {
    Runtime::Get().Reset();
    auto clip = AudioClip::FromBytes(Wav(8000, 4000), "half");
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    auto* go = GameObject::Create("speaker");
    auto* src = go->AddComponent<AudioSource>();
    src->clip = clip;
    src->Play();
    Time::SetTimeScale(0);  // a paused game still hears its sounds end
    // 0.4 s of the 0.5 s clip has passed after this loop; the two steps that follow make it 0.6 s.
    for (int i = 0; i < 4; ++i) Runtime::Get().Step(0.1);
    EXPECT_TRUE(src->isPlaying());
    for (int i = 0; i < 2; ++i) Runtime::Get().Step(0.1);
    EXPECT_FALSE(src->isPlaying());
    src->loop = true;
    src->Play();
    // Two seconds are four clip lengths, so a source that did not loop would have ended.
    for (int i = 0; i < 20; ++i) Runtime::Get().Step(0.1);
    EXPECT_TRUE(src->isPlaying());
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
    Time::SetTimeScale(1);
    Runtime::Get().Reset();
}
} // namespace

TEST(Audio, SilentBackendKeepsTheTimings) {
    AudioSystem::Shutdown();
    AudioSystem::Init(true);
    EXPECT_FALSE(AudioSystem::isOpen());
    PlaysForItsLengthOnTheRealClock();
}

TEST(Audio, DeviceBackendKeepsTheSameTimings) {
    // SDL reads the driver name when its audio starts, so it is set before Init; a driver already
    // chosen in the environment is kept.
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!AudioSystem::Init(false)) GTEST_SKIP() << "no audio device, not even SDL's dummy driver";
    PlaysForItsLengthOnTheRealClock();
    AudioSystem::Shutdown();
}

TEST(Audio, BadBytesGiveNoClip) {
    EXPECT_FALSE(AudioClip::FromBytes({1, 2, 3, 4, 5}, "junk"));
    EXPECT_FALSE(AudioClip::FromBytes({'O', 'g', 'g', 'S', 0, 0}, "bad ogg"));
}

TEST(AudioMixer, DecibelParametersAndGroupGains) {
    auto m = AudioMixer::Parse(R"({"groups": [{"name": "Master"}, {"name": "Music", "parent": "Master"},
        {"name": "Sound", "parent": "Master"}], "exposed": [{"name": "MusicVolume", "group": "Music"},
        {"name": "MasterVolume", "group": "Master"}]})");
    ASSERT_TRUE(m);
    auto* music = m->FindGroup("Music");
    EXPECT_FLOAT_EQ(music->Gain(), 1.0f);
    // -20 dB is 10^(-20/20) = 0.1; the master's -6.0206 dB below is about 0.5 and multiplies it to
    // 0.05.
    EXPECT_TRUE(m->SetFloat("MusicVolume", -20));
    EXPECT_NEAR(music->Gain(), 0.1f, 1e-6f);
    EXPECT_TRUE(m->SetFloat("MasterVolume", -6.0206f));
    EXPECT_NEAR(music->Gain(), 0.05f, 1e-4f);
    EXPECT_FLOAT_EQ(m->FindGroup("Sound")->Gain(), AudioMixer::DbToLinear(-6.0206f));
    // -80 counts as silence: the formula alone would give 0.0001, not the exact 0 expected here.
    EXPECT_TRUE(m->SetFloat("MusicVolume", -80));
    EXPECT_EQ(music->Gain(), 0.0f);
    m->SetFloat("MusicVolume", -200);  // clamped to silence
    float db = 0;
    EXPECT_TRUE(m->GetFloat("MusicVolume", db));
    EXPECT_EQ(db, -80.0f);
    EXPECT_FALSE(m->SetFloat("Nope", 0));
    EXPECT_EQ(m->FindMatchingGroups("Master/Sound").size(), 1u);
    EXPECT_FALSE(AudioMixer::Parse(R"({"groups": [{"name": "A", "parent": "Z"}]})"));
}
