#pragma once
#include "engine/bt/Task.h"
#include "engine/bt/TaskSettings.h"
#include "game/core/Common.h"

namespace knockabout {

class PlayerCtrl;
class SceneConfigBase;

// The fighter of the object a task's tree runs on; null when the object has none.
PlayerCtrl* FighterOf(const engine::Task& task);
// The arena's answer to point questions: the game mode's scene configuration, else the first
// one in the scene; null when the scene has none.
SceneConfigBase* MapConfig();

// An action task of the game. It finds its fighter when the tree wakes up and fails without one.
class CustomActionBase : public engine::Task {
public:
    PlayerCtrl* Ctrl = nullptr;

    void OnAwake() override { Ctrl = FighterOf(*this); }
    engine::TaskStatus OnTick() final { return Ctrl ? Act() : engine::TaskStatus::Failure; }

protected:
    virtual engine::TaskStatus Act() = 0;
};

// A condition of the game: Success while it holds, Failure otherwise (or without a fighter).
class CustomBaseConditional : public engine::Task {
public:
    PlayerCtrl* Ctrl = nullptr;

    void OnAwake() override { Ctrl = FighterOf(*this); }
    engine::TaskStatus OnTick() final {
        return Ctrl && Holds() ? engine::TaskStatus::Success : engine::TaskStatus::Failure;
    }

protected:
    virtual bool Holds() = 0;
};

}  // namespace knockabout
