/*
 * Takes the mode from Wait through Start to End and adds up frame time only in between. Notify
 * returns null until Init has made the bus, and Clear allows for that.
 */
#include "game/match/GameModeBasic.h"

#include "engine/scene/Time.h"
#include "game/arena/SceneConfigBase.h"

namespace knockabout {

void GameModeBasic::Init() { _notify = std::make_unique<EventNotifyBase<std::uint16_t>>(); }

void GameModeBasic::GameStart(const std::vector<std::any>&) {
    engine::Time::SetTimeScale(1);
    _modeState = ModeState::Start;
}

void GameModeBasic::OnUpdate() {
    if (_modeState == ModeState::Start) GameTime += engine::Time::DeltaTime();
}

void GameModeBasic::GameOver() { _modeState = ModeState::End; }

void GameModeBasic::Clear() {
    if (_notify) _notify->CleanUp();
}

}  // namespace knockabout
