#pragma once
#include <memory>
#include <string>

#include "Engine/Scene/Behaviour.h"

namespace Engine {

class AudioClip;
class AudioMixer;
class AudioMixerGroup;

// Plays a clip from its start, once or looping, at a volume under its mixer group. Playing
// state follows the real clock (the clip's length), the same with or without a device.
class AudioSource : public Behaviour {
public:
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;
    float volume = 1;
    AudioMixerGroup* outputAudioMixerGroup = nullptr;
    // Keeps the group's mixer alive; templates name the group by `outputGroup`.
    std::shared_ptr<AudioMixer> mixer;
    std::string outputGroup;

    void Play();
    void Stop();
    // Plays a clip once over whatever plays, without changing `clip`.
    void PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale = 1);
    bool isPlaying() const;
    // Seconds since the current clip started (within the loop for looping ones).
    float time() const;
    // Called once per frame by the audio system.
    void Refresh();

    void VisitFields(FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float EffectiveVolume() const;
    int channel_ = -1;
    double startedAt_ = -1;
    bool playing_ = false;
    std::shared_ptr<AudioClip> playingClip_;
    bool registered_ = false;
};

} // namespace Engine
