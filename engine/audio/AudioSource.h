#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioClip;

// Plays one clip at a time, once or looping. Its play position runs on the engine's unscaled
// clock, as sound does not slow down with the game, and a clip that has run its length stops its
// mixer voice at that moment, so headless runs at a fixed frame time hear exactly what they see.
class AudioSource : public Component {
public:
    ~AudioSource() override { voice_.Stop(); }  // a world torn down without OnDestroy is silent too

    std::shared_ptr<const AudioClip> clip;
    float pitch = 1;    // playback speed, 1 = as recorded; read when play starts
    bool loop = false;  // read when play starts

    float volume() const { return volume_; }
    // 0..1; takes effect at once on a playing clip.
    void SetVolume(float volume);

    // Starts the clip from its beginning, cutting off what this source was playing.
    void Play();
    void Stop();
    void Pause();
    void UnPause();

    // Playing and not paused; a clip that is not looping stops after its length divided by pitch.
    bool isPlaying() const;
    bool isPaused() const { return started_ && paused_; }
    // Seconds played of the current clip (at pitch 1, the position in the clip).
    float time() const;
    std::string clipName() const;

    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    double Elapsed() const;  // unscaled seconds since play started, pauses excluded
    bool RanOut() const;

    float volume_ = 1;
    Voice voice_;
    bool started_ = false;
    bool paused_ = false;
    float playPitch_ = 1;
    bool playLoop_ = false;
    double playLength_ = 0;  // unscaled seconds the clip lasts at its play pitch
    double playedBeforePause_ = 0;
    double resumedAt_ = 0;
};

}  // namespace engine
