#pragma once
#include <memory>
#include <string>

#include "engine/assets/AsyncOp.h"
#include "engine/audio/AudioClip.h"

namespace knockabout {

using ClipLoad = engine::AsyncOp<std::shared_ptr<const engine::AudioClip>>;

// Clips are remote assets of the "audios" group at "Assets/MyGame/Audios/" + name; the load
// finishes on a later frame and shares the clip with every other load of that name.
std::shared_ptr<ClipLoad> LoadAudioClip(const std::string& name);

// The settings switches, stored as preferences (1 = on, the default).
bool MusicSwitchOn();
bool SoundSwitchOn();

}  // namespace knockabout
