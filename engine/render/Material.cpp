/*
 * Stores a surface's colours and floats by name. The base colour lives in its own public field,
 * and the colour methods route its name there, so both ways of access see one value.
 */
#include "engine/render/Material.h"

namespace engine {

namespace {
constexpr const char* kBaseColor = "_Color";
}

void Material::SetColor(const std::string& name, const Color& value) {
    if (name == kBaseColor)
        color = value;
    else
        colors_[name] = value;
}

Color Material::GetColor(const std::string& name) const {
    if (name == kBaseColor) return color;
    auto it = colors_.find(name);
    return it == colors_.end() ? Color::White() : it->second;
}

void Material::SetFloat(const std::string& name, float value) { floats_[name] = value; }

float Material::GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    if (it != floats_.end()) return it->second;
    return name == kRimMin ? 1.0f : 0.0f;
}

// Reports stored values only: a name that the getters answer with a default counts as absent,
// while the base colour is always present.
bool Material::HasProperty(const std::string& name) const {
    return name == kBaseColor || colors_.count(name) > 0 || floats_.count(name) > 0;
}

}  // namespace engine
