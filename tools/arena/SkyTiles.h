/*
 * Builds the scene description of an arena made of one tile design used four times. FistPlatform()
 * authors a tile in local space, with its fist, fans and two water edges, and SkyTiles() turns
 * each copy so that those edges face outwards. The controlling components refer to their parts by
 * name or path, so names here are part of the wiring and must be changed on both sides. Islets and
 * buoys are decoration without colliders.
 */
#pragma once
#include <string>

#include "tools/arena/FightRig.h"

// Level 2, "Sky Tiles": four big tiles on the lagoon, each with a punching fist and two fans.
// Three of them sink one after another during the round; the fourth stays.
namespace arena {

// Blades are spread evenly around local z, the axis the fan faces along. Each starts 0.15 from the
// centre, inside the hub, and ends at radius + 0.15: a radius of 1.7 gives tips at 1.85.
inline Obj Fan(const std::string& name, int blades, float radius, const std::string& color) {
    Obj fan(name);
    fan.Look("Sphere", {0.45f, 0.45f, 0.45f}, "#3A3F4B");
    for (int k = 0; k < blades; ++k)
        fan.Child(Obj("Blade_" + std::to_string(k))
                      .Euler({0, 0, 360.0f * k / blades})
                      .Look("Box", {radius, 0.38f, 0.06f}, color, {radius / 2 + 0.15f, 0, 0}));
    return fan;
}

// The pole runs from 1.6 below `at` to height - 1.6 above it, with the fan's hub 0.1 over its top.
// The fan is taken by value, so placing it here changes only this copy; a position or rotation set
// earlier is overwritten.
inline Obj FanPost(const std::string& name, V3 at, float height, float facing, Obj fan) {
    return Obj(name)
        .At(at)
        .Look("Cylinder", {0.32f, height, 0.32f}, "#F4F1EA", {0, height / 2 - 1.6f, 0})
        .Child(fan.At({0, height - 1.5f, 0}).Euler({0, facing, 0}));
}

// The fist points along +x and StartPos repeats At, so move both together. The piston's 90 degree
// roll turns its +y offset backwards, reaching 5.0 behind the fist: with the fist at EndPos, x =
// -0.8, the rod ends at -5.8 and still passes through the housing at -4.7.
inline Obj Fist() {
    return Obj("Fist")
        .OnLayer(Push)
        .At({-4.5f, 0.95f, 0})
        .With({{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}, {"mass", 20}})
        .With({{"type", "SphereCollider"}, {"radius", 0.62}})
        .With({{"type", "FistItem"},
               {"Rd", {2.5, 5.5}},
               {"StartPos", {-4.5, 0.95, 0}},
               {"EndPos", {-0.8, 0.95, 0}},
               {"Force", 600},
               {"ForceUP", 500}})
        .Look("Sphere", {1.25f, 1.15f, 1.2f}, "#E63946")
        .Child(Obj("Knuckles").Look("Box", {0.3f, 0.9f, 1.0f}, "#C92F3B", {0.5f, 0.05f, 0}))
        .Child(Obj("Thumb").Look("Sphere", {0.45f, 0.45f, 0.5f}, "#E63946", {0.2f, 0.15f, -0.55f}))
        .Child(Obj("Cuff").Euler({0, 0, 90}).Look("Cylinder", {0.95f, 0.5f, 0.95f}, "#FFFFFF", {0, 0.55f, 0}))
        .Child(Obj("Piston").Euler({0, 0, 90}).Look("Cylinder", {0.32f, 4.2f, 0.32f}, "#8D99AE", {0, 2.9f, 0}));
}

// Ground i is authored with its fist on its local -x edge and its second outer edge at local -z,
// then turned into its quadrant.
inline Obj FistPlatform(Arena& arena, int i, V3 centre, float yaw, const std::string& color, const std::string& light) {
    const std::string name = "Ground_" + std::to_string(i);
    const std::string rimColor = "#FFFFFF";
    Obj g(name);
    g.At(centre).Euler({0, yaw, 0});
    // Down to the seabed: when a neighbour sinks, nobody swims in under this one.
    g.Child(Obj("Tile").OnLayer(Ground).At({0, kSeabedTop / 2, 0}).Block({10, -kSeabedTop, 10}, color));
    // The low bit of q picks the x side and the high bit the z side. 0 and 3 are opposite corners,
    // so the light colour forms a checkerboard.
    for (int q = 0; q < 4; ++q) {
        float x = (q % 2 ? 1 : -1) * 2.3f, z = (q / 2 ? 1 : -1) * 2.3f;
        g.Child(Obj("Inlay_" + std::to_string(q)).At({x, 0.005f, z}).Look("Box", {4.3f, 0.01f, 4.3f}, (q == 0 || q == 3) ? light : color));
    }
    g.Child(Obj("FistHousing").At({-4.7f, 1.0f, 0}).Block({0.6f, 2.0f, 1.9f}, "#2B2D42"));
    g.Child(Fist());
    g.Child(FanPost("SlowFanPost", {-5.45f, 0, -5.45f}, 4.2f, 45, Fan("SlowFan", 4, 1.7f, "#06D6A0")));
    // They hang outside the -z rim facing away from the tile. With tips 0.77 from the hub at y =
    // -0.85, they stay just below the tile's top.
    for (int k = 0; k < 2; ++k)
        g.Child(Fan("FastFan_" + std::to_string(k), 3, 0.62f, "#FFD166").At({k ? 2.6f : -1.2f, -0.85f, -5.3f}).Euler({0, 180, 0}));
    g.Child(Obj("RevivePoint").At({1.8f, 0.05f, 1.8f}));
    const std::string path = name;
    // Only the two outer sides get edges; the other two face neighbouring tiles. Coordinates are
    // local to the tile, so the parts turn with it.
    AddWaterEdge(arena, g, path, "EdgeW", {-5, 0, 4.9f}, {-5, 0, -4.9f}, {-1, 0, 0}, 0, rimColor);
    AddWaterEdge(arena, g, path, "EdgeS", {-4.9f, 0, -5}, {4.9f, 0, -5}, {0, 0, -1}, 0, rimColor);
    // These names are relative to the tile, which is why the slow fan needs its post in the path.
    g.With({{"type", "FistGround"},
            {"Item", "Fist"},
            {"ThrowPoints", {"EdgeW_Throw", "EdgeS_Throw"}},
            {"ClimbPoints", {"EdgeW_Climb", "EdgeS_Climb"}},
            {"FastFans", {"FastFan_0", "FastFan_1"}},
            {"SlowFans", {"SlowFanPost/SlowFan"}},
            {"playerRevivePoint", "RevivePoint"}});
    return g;
}

inline Obj Islet(const std::string& name, V3 at, float size) {
    return Obj(name)
        .At(at)
        .Look("Sphere", {size * 2, size * 0.7f, size * 1.6f}, "#F2D49B", {0, -0.1f, 0}, false)
        .Child(Obj("Trunk").At({0, 0.2f, 0}).Euler({0, 0, 8}).Look("Cylinder", {0.25f, 2.6f, 0.25f}, "#8B5E34", {0, 1.3f, 0}))
        .Child(Obj("Leaves").At({0.2f, 2.7f, 0}).Look("Sphere", {2.2f, 0.7f, 2.2f}, "#2A9D8F"));
}

inline Arena SkyTiles() {
    Arena a;
    Look look{"#8FD3FF", "#1FA5C4"};
    AddWater(a, look);
    const float c = 5.1f;  // tile centres; the tiles leave a 0.2 m seam
    // The yaw brings local -x and -z to the outside of each quadrant. For tile 1 at (+, -), -90
    // turns local -x to world -z and local -z to world +x.
    a.Add(FistPlatform(a, 0, {-c, 0, -c}, 0, "#F2545B", "#F7797E"));
    a.Add(FistPlatform(a, 1, {c, 0, -c}, -90, "#F5B700", "#FFCB3D"));
    a.Add(FistPlatform(a, 2, {c, 0, c}, 180, "#2F80ED", "#5B9BF2"));
    a.Add(FistPlatform(a, 3, {-c, 0, c}, 90, "#27AE60", "#4CC57F"));
    a.Add(Islet("Islet_A", {-24, kSurfaceY, 9}, 3));
    a.Add(Islet("Islet_B", {22, kSurfaceY, 20}, 2.4f));
    a.Add(Islet("Islet_C", {17, kSurfaceY, -16}, 2));
    // About 60 degrees apart on a circle of 15 m, just beyond the tiles' outer corners at roughly
    // 14.3 m.
    for (int k = 0; k < 6; ++k) {
        float ang = 1.047f * k + 0.4f;
        a.Add(Obj("Buoy_" + std::to_string(k))
                  .At({15 * std::sin(ang), kSurfaceY, 15 * std::cos(ang)})
                  .Look("Sphere", {0.7f, 0.9f, 0.7f}, k % 2 ? "#FFFFFF" : "#FF9F1C"));
    }
    // With no centre given they face the origin, where the four tiles meet.
    std::vector<Spawn> spawns = {Facing({-3.2f, 0.05f, -6.5f}), Facing({4.5f, 0.05f, -4.2f}), Facing({6.8f, 0.05f, 3.6f}),
                                 Facing({1.8f, 0.05f, 7.2f}),   Facing({-5.2f, 0.05f, 5.4f}), Facing({-7.0f, 0.05f, -1.8f})};
    // The leading slash marks paths from the scene root; they must match the names FistPlatform()
    // builds from its index.
    AddFightRig(a, look, spawns, {2.6f, 0.05f, 2.6f},
                {{"type", "Config_Fist"},
                 {"Grounds", {"/Ground_0", "/Ground_1", "/Ground_2", "/Ground_3"}},
                 {"DropTime", 40}});
    return a;
}

}  // namespace arena
