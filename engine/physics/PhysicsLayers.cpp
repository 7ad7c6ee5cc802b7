/*
 * Keeps one process-wide table of layer names and collision masks, filled from a JSON resource the
 * first time it is needed. Lookups and edits go through Table(), which triggers that first Load;
 * Load in turn uses NameToLayer and SetCollides to apply the ignored pairs.
 */
#include "engine/physics/PhysicsLayers.h"

#include <nlohmann/json.hpp>

#include "engine/assets/AssetPaths.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

struct LayerTable {
    std::array<std::string, PhysicsLayers::kCount> names;
    std::array<std::uint32_t, PhysicsLayers::kCount> masks;
    bool loaded = false;
};

LayerTable& Table() {
    static LayerTable table;
    if (!table.loaded) {
        // Set before Load, which calls Table() itself and would otherwise recurse without end.
        table.loaded = true;
        table.masks.fill(0xFFFFFFFFu);
        PhysicsLayers::Load();
    }
    return table;
}

bool Valid(int layer) { return layer >= 0 && layer < PhysicsLayers::kCount; }

}  // namespace

void PhysicsLayers::Load() {
    LayerTable& t = Table();
    t.names.fill("");
    // Reloading also discards changes made through SetCollides.
    t.masks.fill(0xFFFFFFFFu);
    auto path = Resources::Find("PhysicsLayers");
    auto text = Resources::LoadText("PhysicsLayers");
    if (!text) return;
    const std::string file = path ? path->string() : "PhysicsLayers";
    try {
        nlohmann::json j = nlohmann::json::parse(*text);
        const auto& layers = j.at("layers");
        // Names past the 32nd are ignored. They must all be in place before the pairs below are
        // looked up.
        for (std::size_t i = 0; i < layers.size() && i < kCount; ++i) t.names[i] = layers[i].get<std::string>();
        for (const auto& pair : j.value("ignore", nlohmann::json::array())) {
            int a = NameToLayer(pair.at(0).get<std::string>()), b = NameToLayer(pair.at(1).get<std::string>());
            if (a < 0 || b < 0) {
                Log::Error("Physics layers ", file, ": unknown layer in ignore pair ", pair.dump());
                continue;
            }
            SetCollides(a, b, false);
        }
    } catch (const std::exception& e) {
        Log::Error("Physics layers ", file, " cannot be read: ", e.what(), "; every layer collides");
        // Pairs applied before the failure are undone, while names already read stay.
        t.masks.fill(0xFFFFFFFFu);
    }
}

bool PhysicsLayers::Collides(int a, int b) { return Valid(a) && Valid(b) && (Table().masks[a] >> b & 1u); }

std::uint32_t PhysicsLayers::CollisionMask(int layer) { return Valid(layer) ? Table().masks[layer] : 0; }

// Both masks change together to keep the relation symmetric: separating layers 3 and 5 clears bit
// 5 of masks[3] and bit 3 of masks[5].
void PhysicsLayers::SetCollides(int a, int b, bool collide) {
    if (!Valid(a) || !Valid(b)) return;
    auto& m = Table().masks;
    if (collide) {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    } else {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    }
}

int PhysicsLayers::NameToLayer(std::string_view name) {
    const auto& names = Table().names;
    // Unnamed layers hold an empty string, so an empty query must not match them. Of duplicate
    // names, the lowest layer wins.
    for (int i = 0; i < kCount; ++i)
        if (!name.empty() && names[i] == name) return i;
    return -1;
}

const std::string& PhysicsLayers::LayerToName(int layer) {
    static const std::string none;
    return Valid(layer) ? Table().names[layer] : none;
}

// Layers 1 and 3 give binary 1010, which is 10.
std::uint32_t PhysicsLayers::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (std::string_view n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
    return mask;
}

}  // namespace engine
