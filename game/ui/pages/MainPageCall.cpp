#include "game/ui/pages/MainPageCall.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "game/core/Common.h"

namespace knockabout {

void CallMainPage(std::string_view method, const nlohmann::json& args) {
    GameObject* page = World::Current().FindByName("main_ui(Clone)");
    const TypeInfo* type = Registry::FindType("UI_Main");
    if (!page || !type || !type->fromComponent) {
        Log::Warning("main page not found for ", method);
        return;
    }
    for (const auto& c : page->Components()) {
        void* self = type->fromComponent(c.get());
        if (!self) continue;
        if (const MethodInfo* m = type->FindMethod(method, args.size(), self)) {
            m->call(self, args);
            return;
        }
    }
    Log::Warning("main page has no ", method);
}

}  // namespace knockabout
