/*
 * Loads the first scene's successor in the background and starts the launcher's music. Startup
 * polls the load once a frame, logs its progress and activates the scene itself; on failure it
 * logs the reason and stays where it is.
 */
#include "game/core/Startup.h"

#include "engine/assets/AssetLoader.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "game/audio/AudioNames.h"
#include "game/audio/SoundManager.h"

namespace knockabout {

void Startup::Start() { StartRoutine(LoadNext()); }

Routine Startup::LoadNext() {
    // Passing false holds the loaded scene back until Activate is called below.
    auto load = AssetLoader::Instance().LoadSceneAsync(firstSceneAddress, false);
    while (!load->IsDone()) {
        Log::Info("Startup Progress:", load->PercentComplete());
        co_await NextFrame{};
    }
    if (!load->Succeeded()) {
        Log::Error("Startup: ", load->Error());
        co_return;
    }
    co_await NextFrame{};
    load->Activate();
}

void Launcher::Start() { SoundManager::Instance()->PlayBGM(AudioNames::mainBGM, 0.3f); }

KNOCKABOUT_COMPONENT(Startup) { r.Field("firstSceneAddress", &Startup::firstSceneAddress); }
KNOCKABOUT_COMPONENT(Launcher) {}

}  // namespace knockabout
