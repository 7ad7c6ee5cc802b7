/*
 * Plays a clip through a mixer voice but tracks its position by the realtime clock, not by asking
 * the mixer. Play fixes pitch, loop and length for the run; Elapsed adds up the unpaused time, and
 * RanOut, isPlaying and time all derive from it. The state therefore advances even when no voice
 * could be started. Update releases the voice once the clip has run out.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Time.h"

namespace engine {

KNOCKABOUT_COMPONENT(AudioSource) {
    r.Field("pitch", &AudioSource::pitch);
    r.Field("loop", &AudioSource::loop);
    r.Property("volume", &AudioSource::volume, &AudioSource::SetVolume);
    r.ReadOnly("clip", &AudioSource::clipName);
    r.ReadOnly("isPlaying", &AudioSource::isPlaying);
    r.ReadOnly("time", &AudioSource::time);
    r.Method("Play", &AudioSource::Play);
    r.Method("Stop", &AudioSource::Stop);
    r.Method("Pause", &AudioSource::Pause);
    r.Method("UnPause", &AudioSource::UnPause);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    voice_.SetVolume(volume_);
}

void AudioSource::Play() {
    // Comes before the clip check, so Play without a clip still silences the old sound.
    Stop();
    if (!clip) return;
    playPitch_ = std::clamp(pitch, 0.05f, 20.0f);
    playLoop_ = loop;
    // A 3 s clip at pitch 1.5 lasts 2 s.
    playLength_ = clip->length() / playPitch_;
    voice_ = Voice::Start(clip->ChunkAt(playPitch_), playLoop_, volume_);
    started_ = true;
    paused_ = false;
    playedBeforePause_ = 0;
    resumedAt_ = Time::RealtimeSinceStart();
}

void AudioSource::Stop() {
    voice_.Stop();
    started_ = false;
    paused_ = false;
}

void AudioSource::Pause() {
    if (!started_ || paused_) return;
    // Must be read before paused_ is set, since Elapsed then returns this stored value instead of
    // the clock.
    playedBeforePause_ = Elapsed();
    paused_ = true;
    voice_.Pause();
}

void AudioSource::UnPause() {
    if (!started_ || !paused_) return;
    paused_ = false;
    resumedAt_ = Time::RealtimeSinceStart();
    voice_.Resume();
}

double AudioSource::Elapsed() const {
    if (!started_) return 0;
    // Played at 10 s, paused at 12 and resumed at 15, the source has at 16 played 2 + 1 = 3 s.
    return paused_ ? playedBeforePause_ : playedBeforePause_ + (Time::RealtimeSinceStart() - resumedAt_);
}

bool AudioSource::RanOut() const { return started_ && !playLoop_ && Elapsed() >= playLength_; }

bool AudioSource::isPlaying() const { return started_ && !paused_ && !RanOut(); }

float AudioSource::time() const {
    if (!started_ || RanOut()) return 0;
    const double played = Elapsed() * playPitch_;
    // After 3 s at pitch 2 the position is 6 s, which in a looping 4 s clip wraps to 2.
    return static_cast<float>(playLoop_ && clip && clip->length() > 0 ? std::fmod(played, clip->length()) : played);
}

std::string AudioSource::clipName() const { return clip ? clip->name() : std::string(); }

void AudioSource::Update() {
    if (RanOut()) Stop();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
