#pragma once
#include <functional>

#include "engine/scene/Routine.h"

namespace knockabout {

// Runs `action` after `seconds` of game time; started on the fighter, it dies with it.
inline engine::Routine AfterSeconds(float seconds, std::function<void()> action) {
    co_await engine::WaitForSeconds{seconds};
    action();
}

}  // namespace knockabout
