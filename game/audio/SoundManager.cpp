/*
 * Plays the looping music on one source and one-off clips on a growing pool of sources, all on
 * this object. Plays go through LoadAudioClip, and the callback sets up the source when the load
 * finishes, holding a Ref in case the manager is gone by then. The switches live in the
 * preferences; SetPlayBGM and SetPlayClip store them and then bring the running sources in line.
 */
#include "game/audio/SoundManager.h"

#include <algorithm>

#include "engine/core/Prefs.h"
#include "engine/scene/Registry.h"
#include "game/audio/AudioClips.h"
#include "game/audio/AudioNames.h"
#include "game/audio/MgrMusic.h"

namespace knockabout {

KNOCKABOUT_COMPONENT(SoundManager) {
    r.Instance(&SoundManager::Instance);
    r.ReadOnly("bgmClip", &SoundManager::bgmClip);
    r.ReadOnly("bgmPlaying", &SoundManager::bgmPlaying);
    r.ReadOnly("soundingClips", &SoundManager::soundingClips);
    r.Method("PlayBGM", &SoundManager::PlayBGM);
    r.Method("PlayClip", &SoundManager::PlayClip);
    r.Method("StopBGM", &SoundManager::StopBGM);
    r.Method("ContinueBGM", &SoundManager::ContinueBGM);
    r.Method("SetPlayBGM", &SoundManager::SetPlayBGM);
    r.Method("SetPlayClip", &SoundManager::SetPlayClip);
}

void SoundManager::Init() { MusicSource(); }

AudioSource* SoundManager::MusicSource() {
    if (!BGMSource) {
        BGMSource = gameObject()->AddComponent<AudioSource>();
        BGMSource->loop = true;
    }
    return BGMSource.Get();
}

void SoundManager::PreloadFightSounds() {
    for (const std::string& name : {AudioNames::fightBGM, AudioNames::jump_kick, AudioNames::game_win}) LoadAudioClip(name);
}

void SoundManager::PlayBGM(const std::string& name, float volume) {
    Ref<SoundManager> self(this);
    LoadAudioClip(name)->Then([self, volume](const ClipLoad& load) {
        if (!self || !load.Succeeded()) return;
        AudioSource* music = self->MusicSource();
        music->clip = load.Result();
        music->SetVolume(volume);
        // With the switch off the clip is still put on the source, so that SetPlayBGM(true) has
        // something to start.
        if (MusicSwitchOn())
            music->Play();
        else
            music->Stop();
    });
}

void SoundManager::PlayClip(const std::string& name, float volume, float pitch) {
    if (!SoundSwitchOn()) return;
    Ref<SoundManager> self(this);
    LoadAudioClip(name)->Then([self, volume, pitch](const ClipLoad& load) {
        // The switch may have gone off during the load, so it is tested a second time.
        if (!self || !load.Succeeded() || !SoundSwitchOn()) return;
        AudioSource* source = self->FreeClipSource();
        source->clip = load.Result();
        source->pitch = pitch;
        source->SetVolume(volume);
        source->Play();
    });
}

AudioSource* SoundManager::FreeClipSource() {
    // A paused source isn't free, as its clip may resume. The pool grows to the largest overlap:
    // three clips at once make three sources, and a fourth after one has ended reuses that one.
    for (const Ref<AudioSource>& s : clipSources_)
        if (s && !s->isPlaying() && !s->isPaused()) return s.Get();
    auto* source = gameObject()->AddComponent<AudioSource>();
    clipSources_.emplace_back(source);
    return source;
}

// Pausing keeps the position, so ContinueBGM goes on from the same spot; Stop would lose it.
void SoundManager::StopBGM() { MusicSource()->Pause(); }

void SoundManager::ContinueBGM() {
    if (MusicSwitchOn()) MusicSource()->UnPause();
}

void SoundManager::SetPlayBGM(bool on) {
    engine::Prefs::SetInt(MgrMusic::IsPlayBGMKey, on ? 1 : 0);
    AudioSource* music = MusicSource();
    // Switching on leaves music that already plays untouched and does nothing before a first clip
    // is set.
    if (!on)
        music->Stop();
    else if (music->clip && !music->isPlaying())
        music->Play();
}

void SoundManager::SetPlayClip(bool on) {
    engine::Prefs::SetInt(MgrMusic::IsPlayClipKey, on ? 1 : 0);
    if (on) return;
    for (const Ref<AudioSource>& s : clipSources_)
        if (s) s->Stop();
    // HasInstance avoids creating a manager just to silence it.
    if (MgrMusic::HasInstance()) MgrMusic::Instance()->StopShots();
}

std::string SoundManager::bgmClip() const { return BGMSource ? BGMSource->clipName() : std::string(); }
bool SoundManager::bgmPlaying() const { return BGMSource && BGMSource->isPlaying(); }

int SoundManager::soundingClips() const {
    return static_cast<int>(std::count_if(clipSources_.begin(), clipSources_.end(),
                                          [](const Ref<AudioSource>& s) { return s && s->isPlaying(); }));
}

}  // namespace knockabout
