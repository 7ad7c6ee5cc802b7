/*
 * Opens the mixer once for the whole program and hands out its channels as voices. One shared
 * state holds the device's specs, the master volume and an owner record per channel. Voice::Start
 * claims a free channel and stamps it with a new serial; later calls on that voice act only while
 * the stamp still matches. Both volume setters go through MixVolume, so master and voice volume
 * combine the same way everywhere. Until Open succeeds, Start returns invalid voices.
 */
#include "engine/audio/AudioDevice.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kFrequency = 44100;
// At 44100 Hz a buffer of 1024 frames holds about 23 ms of sound.
constexpr int kChunkSamples = 1024;
constexpr int kInitialChannels = 32;

struct ChannelOwner {
    std::uint64_t serial = 0;  // 0: nobody
    float volume = 1;          // the voice's own volume, before the master volume
};

struct DeviceState {
    bool open = false;
    std::string driver;
    int frequency = 0;
    int channels = 0;
    float master = 1;
    std::uint64_t nextSerial = 1;
    std::vector<ChannelOwner> owners;
};

DeviceState& D() {
    static DeviceState d;
    return d;
}

// Full scale is MIX_MAX_VOLUME, 128: a voice at 0.5 under a master of 0.5 gives 0.25 * 128 = 32.
int MixVolume(float voiceVolume) {
    return static_cast<int>(std::lround(std::clamp(voiceVolume * D().master, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

bool TryOpen() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) return false;
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, kChunkSamples) < 0) {
        // Undoes the init so that the next attempt chooses its driver afresh and sees a changed
        // hint.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

// SDL reads the hint when the audio subsystem starts, so this must come before TryOpen. Override
// priority beats a driver set in the environment, and the hint stays in force for later opens.
void UseDummyDriver() { SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE); }

}  // namespace

bool AudioDevice::Open() {
    DeviceState& d = D();
    if (d.open) return true;
    // A headless run never makes a sound, and must not depend on the machine's sound setup.
    if (Application::Headless()) UseDummyDriver();
    if (!TryOpen()) {
        Log::Warning("No sound device (", SDL_GetError(), "); sound plays through the silent dummy driver");
        UseDummyDriver();
        if (!TryOpen()) {
            Log::Error("Audio cannot start even with the dummy driver: ", SDL_GetError());
            return false;
        }
    }
    Uint16 format = 0;
    // The device may settle on another rate or channel count than was asked for, so the real
    // values are read back.
    Mix_QuerySpec(&d.frequency, &format, &d.channels);
    const char* driver = SDL_GetCurrentAudioDriver();
    d.driver = driver ? driver : "";
    d.owners.assign(static_cast<std::size_t>(Mix_AllocateChannels(kInitialChannels)), {});
    d.open = true;
    Log::Info("Audio open: driver ", d.driver, ", ", d.frequency, " Hz, ", d.channels, " channels");
    return true;
}

// The master volume and nextSerial survive, so a reopened device keeps its loudness and never
// reissues a serial that an old voice may still hold.
void AudioDevice::Close() {
    DeviceState& d = D();
    if (!d.open) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    d.open = false;
    d.driver.clear();
    d.owners.clear();
}

bool AudioDevice::IsOpen() { return D().open; }
std::string AudioDevice::DriverName() { return D().driver; }
int AudioDevice::Frequency() { return D().frequency; }
int AudioDevice::Channels() { return D().channels; }
float AudioDevice::MasterVolume() { return D().master; }

void AudioDevice::SetMasterVolume(float volume) {
    DeviceState& d = D();
    d.master = std::clamp(volume, 0.0f, 1.0f);
    if (!d.open) return;
    // Each voice's own volume was stored unscaled, so going to 0 and back to 1 restores it
    // exactly.
    for (std::size_t ch = 0; ch < d.owners.size(); ++ch)
        if (d.owners[ch].serial) Mix_Volume(static_cast<int>(ch), MixVolume(d.owners[ch].volume));
}

// Paused voices are counted too, as the mixer regards them as playing.
int AudioDevice::PlayingVoices() { return D().open ? Mix_Playing(-1) : 0; }

Voice Voice::Start(Mix_Chunk* chunk, bool loop, float volume) {
    DeviceState& d = D();
    Voice v;
    if (!d.open || !chunk) return v;
    // A paused channel still counts as playing, so paused music keeps its channel.
    int channel = -1;
    // The first pass looks for an idle channel; if all are busy the count doubles, say from 32 to
    // 64, and the second pass finds channel 32 free. Resizing keeps the existing owner records in
    // place.
    for (int attempt = 0; attempt < 2 && channel < 0; ++attempt) {
        for (std::size_t ch = 0; ch < d.owners.size(); ++ch) {
            if (!Mix_Playing(static_cast<int>(ch))) {
                channel = static_cast<int>(ch);
                break;
            }
        }
        if (channel < 0) d.owners.resize(static_cast<std::size_t>(Mix_AllocateChannels(static_cast<int>(d.owners.size() * 2))));
    }
    if (channel < 0) return v;
    Mix_Volume(channel, MixVolume(volume));  // before it starts, so no sample sounds too loud
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        Log::Warning("Sound not played: ", Mix_GetError());
        return v;
    }
    // Recorded only once playback has begun. Overwriting the old serial is what cuts off the
    // channel's previous voice from it.
    d.owners[static_cast<std::size_t>(channel)] = {d.nextSerial, volume};
    v.channel_ = channel;
    v.serial_ = d.nextSerial++;
    return v;
}

// If serial 5 ended on channel 3 and serial 6 now plays there, the older voice no longer owns it.
// The bounds check matters after a reopen, when the table may be shorter than the channel number
// an old voice remembers.
bool Voice::Owns() const {
    const DeviceState& d = D();
    return d.open && channel_ >= 0 && static_cast<std::size_t>(channel_) < d.owners.size() &&
           d.owners[static_cast<std::size_t>(channel_)].serial == serial_;
}

bool Voice::Sounding() const { return Owns() && Mix_Playing(channel_); }

void Voice::Stop() {
    if (Owns()) {
        Mix_HaltChannel(channel_);
        D().owners[static_cast<std::size_t>(channel_)] = {};
    }
    // Forgotten even when the channel has passed to another voice, so Valid() is false after any
    // Stop.
    channel_ = -1;
}

void Voice::Pause() {
    if (Owns()) Mix_Pause(channel_);
}

void Voice::Resume() {
    if (Owns()) Mix_Resume(channel_);
}

void Voice::SetVolume(float volume) {
    if (!Owns()) return;
    // Kept before scaling, so that a later SetMasterVolume can work out the level anew.
    D().owners[static_cast<std::size_t>(channel_)].volume = volume;
    Mix_Volume(channel_, MixVolume(volume));
}

}  // namespace engine
