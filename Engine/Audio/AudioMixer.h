#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class AudioMixer;

// A group of a mixer: its own volume in decibels, under its parent's.
class AudioMixerGroup {
public:
    std::string name;
    AudioMixerGroup* parent = nullptr;
    float volumeDb = 0;
    AudioMixer* mixer = nullptr;
    // The linear gain of the group and every group above it.
    float Gain() const;
};

// Groups and the volume parameters exposed by name, in decibels: 0 dB is full volume, -80 dB
// and below silent, up to +20 dB. JSON:
// {"groups": [{"name": "Master"}, {"name": "Music", "parent": "Master"}],
//  "exposed": [{"name": "MusicVolume", "group": "Music"}]}
class AudioMixer {
public:
    static std::shared_ptr<AudioMixer> Parse(std::string_view json);
    static float DbToLinear(float db);

    std::string name;
    // False when no parameter has that name.
    bool SetFloat(std::string_view parameter, float db);
    bool GetFloat(std::string_view parameter, float& db) const;
    bool ClearFloat(std::string_view parameter);
    AudioMixerGroup* FindGroup(std::string_view name);
    // Groups whose path ("Master/Music") ends with the given path.
    std::vector<AudioMixerGroup*> FindMatchingGroups(std::string_view subPath);
    const std::vector<std::unique_ptr<AudioMixerGroup>>& groups() const { return groups_; }

private:
    struct Exposed {
        std::string name;
        AudioMixerGroup* group;
    };
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
    std::vector<Exposed> exposed_;
};

} // namespace Engine
