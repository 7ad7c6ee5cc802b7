#pragma once
#include <string>

#include "tools/arena/Dockside.h"

// The tutorial's scene, "Guide": one square wooden yard over calm water, the player and a
// single opponent a few steps apart, facing each other; the guide mode keeps the opponent still.
namespace arena {

inline Arena TrainingYard() {
    Arena a;
    Look look{"#BDE8F5", "#2A86C4"};
    AddWater(a, look);
    const std::string wood = "#D08C4A", seam = "#9A6232", rim = "#6B3E1F";
    const float half = 8;  // m: half the yard's side

    Obj yard("Yard");
    yard.Child(Plank("Floor", {0, -0.5f, 0}, {2 * half, 1, 2 * half}, wood, seam));
    struct E {
        const char* name;
        V3 a, b, out;
    };
    const E edges[] = {
        {"South", {-half, 0, -half}, {half, 0, -half}, {0, 0, -1}}, {"West", {-half, 0, half}, {-half, 0, -half}, {-1, 0, 0}},
        {"East", {half, 0, -half}, {half, 0, half}, {1, 0, 0}},     {"North", {half, 0, half}, {-half, 0, half}, {0, 0, 1}},
    };
    for (const E& e : edges) AddWaterEdge(a, yard, "Yard", e.name, e.a, e.b, e.out, 0, rim);
    a.Add(yard);
    for (int k = 0; k < 4; ++k) {
        float x = k % 2 ? half - 0.6f : 0.6f - half, z = k < 2 ? half - 0.6f : 0.6f - half;
        a.Add(Crate("Crate_" + std::to_string(k), {x, 0, z}, 0.9f, 15.0f * k));
    }

    std::vector<Spawn> spawns = {{{0, 0.05f, -2.5f}, 0}, {{0, 0.05f, 0.2f}, 180}};
    AddFightRig(a, look, spawns, {0, 0.05f, -2.5f}, {{"type", "PointSceneConfig"}}, "Guide");
    return a;
}

}  // namespace arena
