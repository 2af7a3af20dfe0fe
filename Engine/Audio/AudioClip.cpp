/*
 * Keeps a sound in its encoded form and decodes it twice for different ends. FromBytes decodes
 * once to measure channels, rate and length, then drops the samples. The mixer chunk is made on
 * the first call of chunk() and again after the audio device generation changes, since the mixer
 * converts samples to the format of the open device.
 */
#include "Engine/Audio/AudioClip.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <stb_vorbis.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/Debug.h"

namespace Engine {

// The chunk goes back to the mixer only while the device generation that made it is still open.
AudioClip::~AudioClip() {
    if (chunk_ && AudioSystem::isOpen() && deviceGeneration_ == AudioSystem::deviceGeneration()) Mix_FreeChunk(chunk_);
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::vector<uint8_t> bytes, std::string name) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name = std::move(name);
    // The first four bytes pick the decoder, not the file name; the size test keeps memcmp inside
    // the buffer. Anything without the Ogg marker is tried as WAV.
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
        int channels = 0, rate = 0;
        short* out = nullptr;
        const int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &out);
        if (frames < 0 || rate <= 0) {
            Debug::LogError("AudioClip: cannot decode OGG " + clip->name);
            return nullptr;
        }
        // Only the frame count was needed. The decoder allocates its output with malloc, hence
        // free and not delete.
        std::free(out);
        clip->channels_ = channels;
        clip->frequency_ = rate;
        clip->samples_ = frames;
    } else {
        SDL_AudioSpec spec;
        Uint8* buf = nullptr;
        Uint32 len = 0;
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        // The 1 makes SDL close the stream itself, also when loading fails.
        if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buf, &len)) {
            Debug::LogError("AudioClip: cannot decode " + clip->name + ": " + SDL_GetError());
            return nullptr;
        }
        // A frame holds one sample for each channel: 16-bit stereo takes 4 bytes, so 176400 bytes
        // are 44100 frames, one second at 44100 Hz.
        const int bytesPerFrame = (SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
        clip->channels_ = spec.channels;
        clip->frequency_ = spec.freq;
        clip->samples_ = bytesPerFrame > 0 ? static_cast<int>(len / static_cast<Uint32>(bytesPerFrame)) : 0;
        SDL_FreeWAV(buf);
    }
    clip->length_ = clip->frequency_ > 0 ? static_cast<float>(clip->samples_) / clip->frequency_ : 0.0f;
    // Moved only after decoding, which reads from this buffer; chunk() decodes from the stored
    // copy later.
    clip->bytes_ = std::move(bytes);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadFromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromBytes(std::move(bytes), path);
}

// Has a length but no bytes, so chunk() gives null for it. Half a second counts as 22050 samples.
std::shared_ptr<AudioClip> AudioClip::Silent(float seconds, std::string name) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name = std::move(name);
    clip->frequency_ = 44100;
    clip->channels_ = 1;
    clip->samples_ = static_cast<int>(seconds * 44100.0f);
    clip->length_ = seconds;
    return clip;
}

Mix_Chunk* AudioClip::chunk() {
    if (!AudioSystem::isOpen()) return nullptr;
    if (chunk_ && deviceGeneration_ == AudioSystem::deviceGeneration()) return chunk_;
    // A chunk of an earlier generation must not be handed out, even if decoding fails below. After
    // a failure the pointer stays null and the next call tries again.
    chunk_ = nullptr;
    if (bytes_.empty()) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
    chunk_ = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    deviceGeneration_ = AudioSystem::deviceGeneration();
    return chunk_;
}

} // namespace Engine
