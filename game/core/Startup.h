#pragma once
#include <string>

#include "game/core/Common.h"
#include "engine/scene/Component.h"

namespace knockabout {

// The first scene's component: loads the next scene (the loading page) and shows its progress.
class Startup : public Component {
public:
    std::string firstSceneAddress = "Loading";  // scene name or asset address of the next scene

    void Start() override;

private:
    Routine LoadNext();
};

// The launcher scene's component: the scene that holds the main page and that every fight returns to.
class Launcher : public Component {
public:
    void Start() override;
};

}  // namespace knockabout
