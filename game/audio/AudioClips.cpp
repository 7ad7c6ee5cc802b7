#include "game/audio/AudioClips.h"

#include "engine/assets/AssetLoader.h"
#include "engine/core/Prefs.h"
#include "game/audio/MgrMusic.h"

namespace knockabout {

std::shared_ptr<ClipLoad> LoadAudioClip(const std::string& name) {
    return engine::AssetLoader::Instance().LoadAssetAsync<engine::AudioClip>("Assets/MyGame/Audios/" + name);
}

bool MusicSwitchOn() { return engine::Prefs::GetInt(MgrMusic::IsPlayBGMKey, 1) != 0; }
bool SoundSwitchOn() { return engine::Prefs::GetInt(MgrMusic::IsPlayClipKey, 1) != 0; }

}  // namespace knockabout
