#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/core/Common.h"
#include "engine/scene/Component.h"

namespace knockabout {

// The fighters' and props' sound effects, played from clips preloaded when the manager is
// created, and the click sounds of UI buttons. Three play types decide how plays overlap.
class MgrMusic : public Component {
public:
    enum class PlayType { Normal = 0, Single = 1, Unique = 2 };
    enum class SoundType { Sound2D = 1, Sound3D = 2 };

    static inline const std::string IsPlayBGMKey = "IsPlayBGMKey";
    static inline const std::string IsPlayClipKey = "IsPlayClipKey";
    static inline const std::string BattleOpTypeKey = "BattleOpTypeKey";
    static inline const std::string Bgm_Main = "BGM_Main";
    static inline const std::string Bgm_Combat = "BGM_Fight";
    static inline const std::string Sound_Click = "Clip_Click";

    // The first manager created. Where no scene placed one, the first call creates one on a
    // persistent object, so that callers never meet a missing manager.
    static MgrMusic* Instance();
    static bool HasInstance() { return static_cast<bool>(instance_); }

    // The clips loaded when the manager is created, in load order.
    static const std::vector<std::string>& PreloadClipNames();

    std::map<std::string, std::shared_ptr<const AudioClip>> _audioClipDic;  // by asset name
    Ref<AudioSource> ShotAudioSource2D;    // the shared source of Normal plays, made on first use
    std::vector<Ref<GameObject>> cacheClips;  // objects sounding Single and Unique plays

    // The sound-effects switch.
    bool isPlayClip() const;
    // The music switch (music itself plays through SoundManager).
    bool isPlayBGM() const;

    // Normal: on the shared source, cutting off the Normal clip before it. Single: on an object
    // of its own, overlapping freely. Unique: like Single, unless that clip is still sounding.
    void SoundPlayShot(const std::string& name, PlayType type, float volume);
    // `delayTime` is accepted for the callers' sake and not used.
    void PlayClipByShot(const std::shared_ptr<const AudioClip>& clip, float volume, float delayTime);
    // Stops the shared source if the named clip is the one on it.
    void PauseClip(const std::string& name);
    void AddClip(const std::shared_ptr<const AudioClip>& clip);
    std::shared_ptr<const AudioClip> GetAudioClip(const std::string& name) const;
    // Silences every effect now playing (the sound switch going off).
    void StopShots();

    std::vector<std::string> LoadedClipNames() const;
    int SoundingShots();

    void Awake() override;
    void Start() override;

private:
    AudioSource* ShotSource();
    void DropFinishedShots();
    Routine Preload();
    Routine DestroyAfter(Ref<GameObject> object, float seconds);

    static inline Ref<MgrMusic> instance_;
};

}  // namespace knockabout
