#pragma once
#include <any>
#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/core/EventNotifyBase.h"

namespace knockabout {

enum class ModeState { Wait = 0, Start = 1, End = 2 };
NLOHMANN_JSON_SERIALIZE_ENUM(ModeState, {{ModeState::Wait, "Wait"}, {ModeState::Start, "Start"}, {ModeState::End, "End"}})

// The mode object of a fight: its state, its own bus and the counters its operations hand out.
// The game-mode manager drives it: GameStart when the countdown ends, OnUpdate every frame,
// GameOver when the round ends.
class GameModeBase {
public:
    explicit GameModeBase(int renderQ) : _renderQ(renderQ) {}
    virtual ~GameModeBase() = default;

    virtual void Init() {}
    virtual void GameStart(const std::vector<std::any>& data) {}
    virtual void OnUpdate() {}
    virtual void GameOver() {}
    virtual void Clear() {}
    virtual void GameCountDownEverySec(int nowTime) {}
    virtual void NotifyModeState() {}
    virtual void LoadUI() {}

    ModeState ModeState1() const { return _modeState; }
    EventNotifyBase<std::uint16_t>* Notify() const { return _notify.get(); }
    // The next render-queue number: counts up from one above the base, wrapping after 2900.
    int GetRenderQ();
    int GetPlayerIndex() { return _playerIndex++; }

protected:
    ModeState _modeState = ModeState::Wait;
    std::unique_ptr<EventNotifyBase<std::uint16_t>> _notify;
    int _renderQ;
    int _playerIndex = 0;
};

}  // namespace knockabout
