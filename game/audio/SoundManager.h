#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "game/core/Common.h"
#include "game/core/SingletonComponent.h"

namespace knockabout {

// The background music, on one looping source that keeps playing across scene loads, and a few
// stand-alone clips (victory, jump kick) that may overlap.
class SoundManager : public SingletonComponent<SoundManager> {
public:
    Ref<AudioSource> BGMSource;

    // Adds the music source (looping, silent until a PlayBGM). Called once by GM.Init.
    void Init();
    // Replaces the music once the clip has loaded; a clip that fails to load leaves the old music.
    void PlayBGM(const std::string& name, float volume);
    // Decodes the sounds a fight plays by name (its music, the player's jump kick, the win) while
    // its scene loads, so that none is decoded in the middle of the fight; the loader keeps them.
    static void PreloadFightSounds();
    // Plays a clip once, overlapping whatever else plays.
    void PlayClip(const std::string& name, float volume, float pitch);
    // Pauses and resumes the music.
    void StopBGM();
    void ContinueBGM();

    // The settings page's switches: stored as the "IsPlayBGMKey" / "IsPlayClipKey" preferences
    // and applied at once (music stops or starts again, running effects stop).
    void SetPlayBGM(bool on);
    void SetPlayClip(bool on);

    std::string bgmClip() const;
    bool bgmPlaying() const;
    int soundingClips() const;

private:
    AudioSource* MusicSource();
    AudioSource* FreeClipSource();

    std::vector<Ref<AudioSource>> clipSources_;  // reused once their clip has ended
};

}  // namespace knockabout
