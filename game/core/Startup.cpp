#include "game/core/Startup.h"

#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "game/core/GM.h"

namespace knockabout {

void Startup::Start() { StartRoutine(LoadNext()); }

Routine Startup::LoadNext() {
    Log::Info("Startup Progress:", 1);
    co_await NextFrame{};
    World::Current().LoadScene(firstSceneAddress);
}

void LoadingUI::Awake() { GM::Instance()->Init(); }
void LoadingUI::Start() { World::Current().LoadScene("Launcher"); }

KNOCKABOUT_COMPONENT(Startup) { r.Field("firstSceneAddress", &Startup::firstSceneAddress); }
KNOCKABOUT_COMPONENT(Launcher) {}
KNOCKABOUT_COMPONENT(LoadingUI) {}

}  // namespace knockabout
