/*
 * Binds a page's controls through reflection when the page wakes. AutoLinkUI reads the component's
 * fields as JSON, picks the unbound or bound references with "ui_" in their name, and offers each
 * one the objects of the matching name. Whether a candidate fitted is learned by reading the field
 * back after setting it.
 */
#include "game/ui/BaseWindow.h"

#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"

namespace knockabout {

KNOCKABOUT_COMPONENT(BaseWindow) { r.Field("windowType", &BaseWindow::windowType); }

namespace {

void CollectNamed(GameObject* o, const std::string& name, std::vector<GameObject*>& out) {
    if (o->name == name) out.push_back(o);
    Transform* t = o->transform();
    for (int i = 0; i < t->childCount(); ++i) CollectNamed(t->GetChild(i)->gameObject(), name, out);
}

// Removes each "ui_" wherever it stands, not just a prefix: "a_ui_b" becomes "a_b".
std::string ChildNameOf(std::string field) {
    for (std::size_t at; (at = field.find("ui_")) != std::string::npos;) field.erase(at, 3);
    return field;
}

// Object references read as null when unbound and as "/path" when bound; other fields are left alone.
bool IsReference(const json& value) {
    return value.is_null() || (value.is_string() && value.get_ref<const std::string&>().rfind('/', 0) == 0);
}

}  // namespace

void BaseWindow::AutoLinkUI(GameObject*) {
    json fields = Registry::FieldsOf(this);
    for (auto& [field, value] : fields.items()) {
        // A reference that is already bound is searched for again as well, and ends up null if no
        // candidate fits.
        if (field.find("ui_") == std::string::npos || !IsReference(value)) continue;
        std::string child = ChildNameOf(field);
        std::vector<GameObject*> candidates;
        CollectNamed(gameObject(), child, candidates);
        bool bound = false;
        for (GameObject* candidate : candidates) {
            // "." resolves to the context's root: exactly this candidate, whatever its siblings are called.
            Registry::SetField(this, field, ".", FieldContext{candidate, {}});
            if (!Registry::GetField(this, field).is_null()) {
                bound = true;
                break;
            }
        }
        if (!bound) {
            Registry::SetField(this, field, nullptr, FieldContext{});
            Log::Warning("window ", TypeName(), ",can not find：", child);
        }
    }
}

}  // namespace knockabout
