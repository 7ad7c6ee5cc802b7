#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>

struct Mix_Chunk;

namespace engine {

// A decoded sound (WAV or OGG), converted once to the output device's format.
class AudioClip {
public:
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Decodes a file; null (and logged with the file) when it is missing or not a sound. Opens the
    // audio device first if needed.
    static std::shared_ptr<const AudioClip> LoadFile(const std::filesystem::path& file);
    // "Assets/MyGame/Audios/BGM_main": the address without extension names a .wav or .ogg file in
    // the download cache or the asset folder; null (and logged) when there is none. AssetLoader
    // loads clips through this and shares them.
    static std::shared_ptr<const AudioClip> Load(const std::string& address);

    // The asset name: the file name without its extension ("BGM_main").
    const std::string& name() const { return name_; }
    // In seconds, at pitch 1.
    float length() const { return length_; }

    // The chunk to play at a pitch (1 = as recorded; 2 = an octave up and half as long).
    Mix_Chunk* ChunkAt(float pitch) const;

private:
    AudioClip(std::string name, Mix_Chunk* chunk);

    std::string name_;
    Mix_Chunk* chunk_ = nullptr;
    float length_ = 0;
    mutable std::map<int, Mix_Chunk*> pitched_;  // made on first use, by pitch in thousandths
};

}  // namespace engine
