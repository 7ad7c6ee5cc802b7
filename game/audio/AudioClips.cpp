/*
 * Thin helpers that pass clip loads to GameLoader and read both sound switches fresh from the
 * preferences, where any nonzero value means on.
 */
#include "game/audio/AudioClips.h"

#include "engine/core/Prefs.h"
#include "game/audio/MgrMusic.h"
#include "game/core/GameLoader.h"

namespace knockabout {

std::shared_ptr<ClipLoad> LoadAudioClip(const std::string& name) {
    return GameLoader::Instance().LoadAudio(name);
}

bool MusicSwitchOn() { return engine::Prefs::GetInt(MgrMusic::IsPlayBGMKey, 1) != 0; }
bool SoundSwitchOn() { return engine::Prefs::GetInt(MgrMusic::IsPlayClipKey, 1) != 0; }

}  // namespace knockabout
