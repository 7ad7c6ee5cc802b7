/*
 * Wraps decoded SDL_mixer chunks as clips and makes resampled copies for other playback speeds.
 * Load turns an address into a file, LoadFile opens the device and decodes, and the constructor
 * derives the length from the byte count. ChunkAt then serves the original or a cached copy built
 * by Resample. The device has to be open before decoding, because sizes and lengths are worked out
 * from its channel count and rate. A clip owns its chunks, so a pointer from ChunkAt is good only
 * as long as the clip lives.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/scene/Template.h"

namespace engine {
namespace {

int BytesPerFrame() { return std::max(1, AudioDevice::Channels()) * static_cast<int>(sizeof(Sint16)); }

// Linear resampling of the device-format samples; owned by SDL_mixer's allocator so that
// Mix_FreeChunk releases it like any loaded chunk.
Mix_Chunk* Resample(const Mix_Chunk* source, float pitch) {
    const int channels = std::max(1, AudioDevice::Channels());
    const auto* in = reinterpret_cast<const Sint16*>(source->abuf);
    const std::size_t inFrames = source->alen / static_cast<std::size_t>(BytesPerFrame());
    // Pitch 2 turns 1000 frames into 500, and pitch 0.5 into 2000. An empty source gives 0, so the
    // loop below, with its inFrames - 1, never runs.
    const auto outFrames = static_cast<std::size_t>(static_cast<double>(inFrames) / pitch);
    auto* out = static_cast<Sint16*>(SDL_malloc(std::max<std::size_t>(1, outFrames) * static_cast<std::size_t>(BytesPerFrame())));
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    if (!out || !chunk) {
        SDL_free(out);
        SDL_free(chunk);
        return nullptr;
    }
    for (std::size_t f = 0; f < outFrames; ++f) {
        const double at = static_cast<double>(f) * pitch;
        const auto i = static_cast<std::size_t>(at);
        const double t = at - static_cast<double>(i);
        // The last frame has no successor, so it blends with itself: 4 frames at pitch 0.5 give f
        // = 7, at = 3.5, i = 3 and j = 3.
        const std::size_t j = std::min(i + 1, inFrames - 1);
        for (int c = 0; c < channels; ++c) {
            const double a = in[i * channels + c], b = in[j * channels + c];
            out[f * channels + c] = static_cast<Sint16>(std::lround(a + (b - a) * t));
        }
    }
    // Makes Mix_FreeChunk release abuf together with the struct.
    chunk->allocated = 1;
    chunk->abuf = reinterpret_cast<Uint8*>(out);
    chunk->alen = static_cast<Uint32>(outFrames * static_cast<std::size_t>(BytesPerFrame()));
    chunk->volume = MIX_MAX_VOLUME;
    return chunk;
}

}  // namespace

AudioClip::AudioClip(std::string name, Mix_Chunk* chunk) : name_(std::move(name)), chunk_(chunk) {
    const double bytesPerSecond = static_cast<double>(BytesPerFrame()) * std::max(1, AudioDevice::Frequency());
    // At 44100 Hz in 16-bit stereo a second takes 176400 bytes, so 88200 bytes last 0.5 s.
    length_ = static_cast<float>(chunk->alen / bytesPerSecond);
}

AudioClip::~AudioClip() {
    for (auto& [pitch, chunk] : pitched_) Mix_FreeChunk(chunk);
    Mix_FreeChunk(chunk_);
}

std::shared_ptr<const AudioClip> AudioClip::LoadFile(const std::filesystem::path& file) {
    if (!AudioDevice::Open()) return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    if (!chunk) {
        Log::Error("Sound file ", file.string(), " cannot be loaded: ", Mix_GetError());
        return nullptr;
    }
    return std::shared_ptr<const AudioClip>(new AudioClip(file.stem().string(), chunk));
}

std::shared_ptr<const AudioClip> AudioClip::Load(const std::string& address) {
    // A .wav wins over an .ogg at the same address, and if it fails to decode the .ogg is not
    // tried.
    for (const char* extension : {".wav", ".ogg"})
        if (auto file = Templates::ResolveAddress(address + extension)) return LoadFile(*file);
    Log::Error("Sound \"", address, "\" not found (no .wav or .ogg file at that address)");
    return nullptr;
}

Mix_Chunk* AudioClip::ChunkAt(float pitch) const {
    // Rounding to thousandths lets nearly equal pitches share one copy: 1.5004 gives key 1500,
    // while 0.01 is first clamped to 0.05 and gives 50.
    const int key = static_cast<int>(std::lround(std::clamp(pitch, 0.05f, 20.0f) * 1000));
    if (key == 1000) return chunk_;
    if (auto it = pitched_.find(key); it != pitched_.end()) return it->second;
    Mix_Chunk* chunk = Resample(chunk_, static_cast<float>(key) / 1000.0f);
    if (chunk) pitched_[key] = chunk;
    // When memory runs out the clip plays at its recorded pitch; the failure is not cached, so the
    // next call tries again.
    return chunk ? chunk : chunk_;
}

}  // namespace engine
