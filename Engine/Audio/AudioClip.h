#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace Engine {

// A sound (WAV or OGG) with its length. Decoded for its length on load; handed to the mixer
// device when there is one (a silent run keeps only the length, so timings stay the same).
class AudioClip {
public:
    ~AudioClip();
    static std::shared_ptr<AudioClip> FromBytes(std::vector<uint8_t> bytes, std::string name = {});
    static std::shared_ptr<AudioClip> LoadFromFile(const std::string& path);
    // A clip of silence of a given length (tests and placeholders).
    static std::shared_ptr<AudioClip> Silent(float seconds, std::string name = {});

    std::string name;
    float length() const { return length_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    int samples() const { return samples_; }

    // The device's copy, made on first use when a device is open; null in silent runs.
    Mix_Chunk* chunk();

private:
    AudioClip() = default;
    std::vector<uint8_t> bytes_;
    float length_ = 0;
    int frequency_ = 0, channels_ = 0, samples_ = 0;
    Mix_Chunk* chunk_ = nullptr;
    uint64_t deviceGeneration_ = 0;
};

} // namespace Engine
