#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The 32 physics layers: their names and which pairs collide. Project data in the built-in
// resource "PhysicsLayers": {"layers": [name of layer 0, name of layer 1, ...],
// "ignore": [["LayerA", "LayerB"], ...]}; every pair not listed collides.
class PhysicsLayers {
public:
    static constexpr int kCount = 32;

    // Reads the resource again; a missing or broken file is logged and leaves every pair colliding.
    static void Load();
    static bool Collides(int a, int b);
    // Bit i set when `layer` collides with layer i.
    static std::uint32_t CollisionMask(int layer);
    static void SetCollides(int a, int b, bool collide);
    // -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    static const std::string& LayerToName(int layer);
    // Bit mask of the named layers; unknown names are skipped.
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
