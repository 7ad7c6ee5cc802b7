/*
 * Searches the current scene by object name on each call and caches nothing; a missing object and
 * a missing component give the same logged null.
 */
#include "game/ui/pages/MainPageCall.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/core/Common.h"
#include "game/ui/pages/UI_Main.h"

namespace knockabout {

UI_Main* FindMainPage() {
    GameObject* page = World::Current().FindByName("main_ui(Clone)");
    UI_Main* main = page ? page->GetComponent<UI_Main>() : nullptr;
    if (!main) Log::Warning("the main page is not in the scene");
    return main;
}

}  // namespace knockabout
