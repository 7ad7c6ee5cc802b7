#pragma once
#include <cstdint>
#include <string>

struct Mix_Chunk;

namespace engine {

// The one sound output. Open() tries the system's audio driver and, where no sound device can be
// opened (no sound card, a headless machine), SDL's "dummy" driver, so a game never fails to start
// for lack of sound: clips still load and play silently with their real lengths.
class AudioDevice {
public:
    static bool Open();
    static void Close();
    static bool IsOpen();
    // "pulseaudio", "alsa", "dummy"...; empty while closed.
    static std::string DriverName();
    // Output samples per second and channels of the open device.
    static int Frequency();
    static int Channels();

    // Scales every voice (0..1); full-screen ads silence the game this way.
    static void SetMasterVolume(float volume);
    static float MasterVolume();
    // Voices the mixer is sounding right now.
    static int PlayingVoices();
};

// One sounding chunk on a mixer channel. The serial tells a voice apart from a later one that
// reuses the channel, so stopping an old voice never cuts off a newer sound.
class Voice {
public:
    // Starts the chunk (looping when asked) at a volume of 0..1; an invalid voice when the device
    // is closed or the chunk is null.
    static Voice Start(Mix_Chunk* chunk, bool loop, float volume);

    bool Valid() const { return channel_ >= 0; }
    // Still this voice's channel and still sounding.
    bool Sounding() const;
    void Stop();
    void Pause();
    void Resume();
    void SetVolume(float volume);

private:
    bool Owns() const;

    int channel_ = -1;
    std::uint64_t serial_ = 0;
};

}  // namespace engine
