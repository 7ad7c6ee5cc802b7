#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/Common.h"

namespace knockabout {

// The first scene's component: loads the next scene (the loading page) and shows its progress.
class Startup : public Component {
public:
    std::string firstSceneAddress = "Loading";  // scene name or asset address of the next scene
    Ref<ui::Slider> progressSlider;
    Ref<ui::Text> progressText;

    // p x 100 rounded to a whole number, then "%".
    static std::string PercentText(float p);

    void Start() override;

private:
    Routine LoadNext();
    void ShowProgress(float p);
};

// The launcher scene's component: the scene that holds the main page and that every fight returns to.
class Launcher : public Component {
public:
    // Both open the main page; the second open only brings it to the front.
    void Awake() override;
    void Start() override;
};

}  // namespace knockabout
