/*
 * Turns a click on the button beside it into an attack command by setting the shared input flag;
 * without a button it does nothing on its own.
 */
#include "game/dev/DoItTool.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Button.h"
#include "game/input/InputManager.h"

namespace knockabout {

using namespace engine;

void DoItTool::Awake() {
    auto* button = GetComponent<ui::Button>();
    if (!button) return;
    // The listener holds a Ref instead of a bare pointer, so a click after the tool is destroyed
    // is ignored.
    Ref<DoItTool> self(this);
    button->onClick.AddListener([self] {
        if (DoItTool* tool = self.Get()) tool->DoIt();
    });
}

void DoItTool::DoIt() {
    InputManager::Instance()->_attack = true;
    Log::Info("DoItTool: attack");
}

KNOCKABOUT_COMPONENT(DoItTool) { r.Method("DoIt", &DoItTool::DoIt); }

}  // namespace knockabout
