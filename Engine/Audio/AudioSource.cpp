/*
 * Plays a clip by the clock and mirrors it on a device channel when one is given. Play records the
 * clip and the start time itself, so isPlaying and time give the same answers when the channel is
 * -1. Refresh then either ends a clip whose length has passed or sends the current volume to the
 * channel. Awake registers the source and the destructor takes it out, because the audio system
 * keeps raw pointers.
 */
#include "Engine/Audio/AudioSource.h"

#include <cmath>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioMixer.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/Time.h"
#include "Engine/Resources/FieldVisitor.h"

namespace Engine {

AudioSource::~AudioSource() {
    if (registered_) AudioSystem::Unregister(this);
}

void AudioSource::Awake() {
    AudioSystem::Register(this);
    registered_ = true;
    // A group assigned in code wins over the name. If the name is unknown the pointer stays null
    // and the gain is 1.
    if (!outputAudioMixerGroup && mixer && !outputGroup.empty()) outputAudioMixerGroup = mixer->FindGroup(outputGroup);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

float AudioSource::EffectiveVolume() const {
    // Muting only zeroes the volume; the clip's clock runs on.
    if (mute) return 0;
    const float g = outputAudioMixerGroup ? outputAudioMixerGroup->Gain() : 1.0f;
    return volume * g;
}

void AudioSource::Play() {
    // Comes before the clip test, so Play with no clip still ends the old sound.
    Stop();
    if (!clip) return;
    // A separate reference, so assigning another clip meanwhile changes neither the length nor the
    // lifetime of the one playing.
    playingClip_ = clip;
    startedAt_ = Time::realtimeSinceStartup();
    playing_ = true;
    channel_ = AudioSystem::Play(this, clip->chunk(), loop, EffectiveVolume());
}

// The volume is fixed at the start: 0.5 with a scale of 0.5 plays at 0.25 and ignores later
// changes.
void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale) {
    if (!c) return;
    // One-shots belong to no source: they play out on their own.
    AudioSystem::Play(nullptr, c->chunk(), false, EffectiveVolume() * volumeScale);
}

void AudioSource::Stop() {
    if (channel_ >= 0) AudioSystem::Stop(this, channel_);
    channel_ = -1;
    playing_ = false;
    playingClip_.reset();
}

bool AudioSource::isPlaying() const {
    if (!playing_ || !playingClip_) return false;
    if (loop) return true;
    // Gives the right answer between the clip's end and the next Refresh, while playing_ is still
    // true.
    return Time::realtimeSinceStartup() - startedAt_ < playingClip_->length();
}

float AudioSource::time() const {
    if (!playing_ || !playingClip_) return 0;
    const double t = Time::realtimeSinceStartup() - startedAt_;
    const double len = playingClip_->length();
    if (len <= 0) return 0;
    // Five seconds into a 2 second clip this gives 1 when looping and 2 when not.
    return static_cast<float>(loop ? std::fmod(t, len) : std::min(t, len));
}

void AudioSource::Refresh() {
    if (!playing_) return;
    if (!isPlaying()) {
        Stop();
        return;
    }
    AudioSystem::SetVolume(this, channel_, EffectiveVolume());
}

void AudioSource::VisitFields(FieldVisitor& v) {
    v.Resource("clip", clip);
    v.Field("loop", loop);
    v.Field("playOnAwake", playOnAwake);
    v.Field("mute", mute);
    v.Field("volume", volume);
    v.Resource("mixer", mixer);
    v.Field("outputGroup", outputGroup);
}

} // namespace Engine
