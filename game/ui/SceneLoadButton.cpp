/*
 * Wires a button's click to a scene change once, at start, and only warns when the button or the
 * scene name is missing.
 */
#include "game/ui/SceneLoadButton.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "game/core/Common.h"

namespace knockabout {

void SceneLoadButton::Start() {
    auto* button = gameObject()->GetComponent<engine::ui::Button>();
    if (!button || scene.empty()) {
        Log::Warning("SceneLoadButton on ", gameObject()->Path(), ": needs a Button and a scene name");
        return;
    }
    // The listener holds its own copy of the name, so it needs nothing from this component later,
    // and a change to scene after Start has no effect.
    button->onClick.AddListener([name = scene] { engine::World::Current().LoadScene(name); });
}

KNOCKABOUT_COMPONENT(SceneLoadButton) { r.Field("scene", &SceneLoadButton::scene); }

}  // namespace knockabout
