/*
 * Loads the next scene while showing progress, and opens the main page with its music once the
 * launcher scene runs. `Startup` polls the load once per frame in a routine and activates the
 * scene only after success.
 */
#include "game/boot/Startup.h"

#include <cmath>

#include "engine/assets/AssetLoader.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "game/audio/AudioNames.h"
#include "game/audio/SoundManager.h"
#include "game/ui/UIManager.h"

namespace knockabout {

void Startup::Start() { StartRoutine(LoadNext()); }

// Rounds to nearest, halves away from zero: 0.456 gives 45.6 and so "46%".
std::string Startup::PercentText(float p) { return std::to_string(std::lround(p * 100)) + "%"; }

Routine Startup::LoadNext() {
    auto load = AssetLoader::Instance().LoadSceneAsync(firstSceneAddress, false);
    while (!load->IsDone()) {
        float p = load->PercentComplete();
        Log::Info("Startup Progress:", p);
        ShowProgress(p);
        co_await NextFrame{};
    }
    // A failed load ends the routine before activation, so the current scene stays with its last
    // progress shown.
    if (!load->Succeeded()) {
        Log::Error("Startup: ", load->Error());
        co_return;
    }
    // The loop may exit without having shown a full bar, so 100% is set here and given a frame
    // before the switch.
    ShowProgress(1);
    co_await NextFrame{};
    load->Activate();
}

void Startup::ShowProgress(float p) {
    // Sets the bar without firing its change listeners; slider and text are each optional.
    if (progressSlider) progressSlider->SetValueWithoutNotify(p);
    if (progressText) progressText->text = PercentText(p);
}

void Launcher::Awake() { UIManager::instance()->OpenPage(PageType::main); }

void Launcher::Start() {
    UIManager::instance()->OpenPage(PageType::main);
    SoundManager::Instance()->PlayBGM(AudioNames::mainBGM, 0.3f);
}

KNOCKABOUT_COMPONENT(Startup) {
    r.Field("firstSceneAddress", &Startup::firstSceneAddress)
        .Field("progressSlider", &Startup::progressSlider)
        .Field("progressText", &Startup::progressText);
}
KNOCKABOUT_COMPONENT(Launcher) {}

}  // namespace knockabout
