/*
 * Builds the scene description of the harbour arena: small helpers each return one prop as an
 * object tree, and Dockside() places them and adds the shared rig. Child() and Add() copy what
 * they are given, so a parent must be complete before it is added; later changes to it would not
 * reach the scene. Water goes in first, then the dock with its climbable edges, then pads and
 * props, and the fight rig last.
 */
#pragma once
#include <string>

#include "tools/arena/FightRig.h"

// Level 1, "Dockside": a wooden harbour ring of deck, two piers and a pontoon around a pool,
// with bounce pads that pop at random and a lighthouse whose lamp sweeps round.
namespace arena {

// Seams run along the longer side and are spread across the shorter one, about 1 m apart; a square
// counts as running along x. The 18 by 8 deck has a span of 8, so k = 1 to 7 gives offsets -3 to
// 3. A span under 2 m gets no seam.
inline Obj Plank(const std::string& name, V3 centre, V3 size, const std::string& color, const std::string& seam) {
    Obj o(name);
    o.OnLayer(Ground).At(centre).Block(size, color);
    bool alongX = size.x >= size.z;
    float span = alongX ? size.z : size.x;
    int seams = static_cast<int>(span / 1.0f);
    for (int k = 1; k < seams; ++k) {
        float off = -span / 2 + k * span / seams;
        // The strip is 0.008 thick and centred 0.004 above the plank, so its visible face lies
        // just over the wood; level with it, the two would flicker.
        V3 p = alongX ? V3{0, size.y / 2 + 0.004f, off} : V3{off, size.y / 2 + 0.004f, 0};
        V3 s = alongX ? V3{size.x - 0.1f, 0.008f, 0.06f} : V3{0.06f, 0.008f, size.z - 0.1f};
        o.Child(Obj("Seam_" + std::to_string(k)).At(p).Look("Box", s, seam, {}, false));
    }
    return o;
}

// `at` is the top of the pile. From y = -0.9 the cylinder reaches down to -4.1, past the seabed's
// top at -2.6. It is drawn only and has no collider.
inline Obj Pile(const std::string& name, V3 at) {
    return Obj(name).At(at).Look("Cylinder", {0.42f, 3.2f, 0.42f}, "#6B4423", {0, -1.6f, 0});
}

// The trigger is taller than the plate, from 0.05 below the pad's origin to 1.25 above it, so it
// overlaps the body of a fighter standing there. A trigger carries nobody; the planks underneath
// do.
inline Obj Pad(int i, V3 at) {
    return Obj("Pad_" + std::to_string(i))
        .At(at)
        .Look("Box", {2, 0.2f, 2}, "#FFD23F", {0, -0.05f, 0})
        .Box({2, 1.3f, 2}, {0, 0.6f, 0}, true)
        .With({{"type", "ElasticBlock"}})
        .Child(Obj("Stripe_A").Look("Box", {2.02f, 0.05f, 0.35f}, "#1D1D1D", {0, 0.03f, -0.5f}, false))
        .Child(Obj("Stripe_B").Look("Box", {2.02f, 0.05f, 0.35f}, "#1D1D1D", {0, 0.03f, 0.5f}, false))
        .Child(Obj("Spring").Look("Cylinder", {1.2f, 0.7f, 1.2f}, "#4A4E69", {0, -0.5f, 0}));
}

// `at` is the middle of the crate's underside, hence the lift by half its size.
inline Obj Crate(const std::string& name, V3 at, float size, float yaw) {
    return Obj(name)
        .At({at.x, at.y + size / 2, at.z})
        .Euler({0, yaw, 0})
        .Block({size, size, size}, "#B5703A")
        .Child(Obj("Band").Look("Box", {size + 0.04f, size * 0.18f, size + 0.04f}, "#7A4A25", {}, false));
}

// The parts are stacked by hand: Tower_1 ends at 3.5 where Tower_2 starts, Tower_2 at 5.7 where
// Tower_3 starts. Changing one height means moving everything above it. The beams are children of
// the lamp, so they turn with it.
inline Obj Lighthouse() {
    Obj lamp("Lamp");
    lamp.At({0, 8.4f, 0})
        .With({{"type", "Rotate"}})
        .Look("Sphere", {1.1f, 1.1f, 1.1f}, "#FFF3B0")
        .Child(Obj("Beam_A").Look("Box", {0.5f, 0.35f, 9}, "#FFF8C9", {0, 0, 4.8f}, false))
        .Child(Obj("Beam_B").Look("Box", {0.5f, 0.35f, 9}, "#FFF8C9", {0, 0, -4.8f}, false));
    return Obj("Lighthouse")
        .At({12.5f, kSurfaceY, 19})
        .Look("Sphere", {7, 2.4f, 6}, "#8D8D8D", {0, 0.2f, 0})
        .Child(Obj("Tower_1").Look("Cylinder", {2.6f, 2.4f, 2.6f}, "#F1FAEE", {0, 2.3f, 0}))
        .Child(Obj("Tower_2").Look("Cylinder", {2.3f, 2.2f, 2.3f}, "#E63946", {0, 4.6f, 0}))
        .Child(Obj("Tower_3").Look("Cylinder", {2.0f, 2.0f, 2.0f}, "#F1FAEE", {0, 6.7f, 0}))
        .Child(Obj("Gallery").Look("Cylinder", {2.8f, 0.25f, 2.8f}, "#1D3557", {0, 7.8f, 0}))
        .Child(Obj("Cap").Look("Cylinder", {1.6f, 0.5f, 1.6f}, "#E63946", {0, 9.3f, 0}))
        .Child(lamp);
}

inline Obj Boat(const std::string& name, V3 at, float yaw, const std::string& hull) {
    return Obj(name)
        .At(at)
        .Euler({0, yaw, 0})
        .Block({1.8f, 0.9f, 4.2f}, hull)
        .Child(Obj("Deck").Look("Box", {1.5f, 0.05f, 3.8f}, "#E9D8A6", {0, 0.45f, 0}, false))
        .Child(Obj("Cabin").Look("Box", {1.2f, 0.8f, 1.3f}, "#FFFFFF", {0, 0.85f, -0.6f}));
}

inline Arena Dockside() {
    Arena a;
    // The remaining Look fields keep their defaults. AddWater appends two hex digits of alpha to
    // the water colour, so it must have the six-digit form.
    Look look{"#A8E6FF", "#1F6FB2"};
    AddWater(a, look);
    const std::string wood = "#C27C3E", seam = "#8E5428", rim = "#6B3E1F";

    Obj dock("Dock");
    dock.Child(Plank("Deck", {0, -0.5f, -4}, {18, 1, 8}, wood, seam));
    dock.Child(Plank("Pier_L", {-6.5f, -0.5f, 6}, {5, 1, 12}, wood, seam));
    dock.Child(Plank("Pier_R", {6.5f, -0.5f, 6}, {5, 1, 12}, wood, seam));
    dock.Child(Plank("Pontoon", {0, -0.5f, 14}, {18, 1, 4}, "#E2B872", "#B88B4A"));
    struct E {
        const char* name;
        V3 a, b, out;
    };
    // The ends match the planks above, and from a to b the water is on the same side, which turns
    // local +x of the edge's parts towards `out`: Front has yaw 90 and faces -z.
    const E edges[] = {
        {"Front", {-9, 0, -8}, {9, 0, -8}, {0, 0, -1}},      {"DeckW", {-9, 0, 0}, {-9, 0, -8}, {-1, 0, 0}},
        {"DeckE", {9, 0, -8}, {9, 0, 0}, {1, 0, 0}},         {"Pool_S", {4, 0, 0}, {-4, 0, 0}, {0, 0, 1}},
        {"PierW", {-9, 0, 12}, {-9, 0, 0}, {-1, 0, 0}},      {"PierE", {9, 0, 0}, {9, 0, 12}, {1, 0, 0}},
        {"Pool_W", {-4, 0, 0}, {-4, 0, 12}, {1, 0, 0}},      {"Pool_E", {4, 0, 12}, {4, 0, 0}, {-1, 0, 0}},
        {"Pool_N", {-4, 0, 12}, {4, 0, 12}, {0, 0, -1}},     {"Back", {9, 0, 16}, {-9, 0, 16}, {0, 0, 1}},
        {"PontoonW", {-9, 0, 16}, {-9, 0, 12}, {-1, 0, 0}},  {"PontoonE", {9, 0, 12}, {9, 0, 16}, {1, 0, 0}},
    };
    for (const E& e : edges) AddWaterEdge(a, dock, "Dock", e.name, e.a, e.b, e.out, 0, rim);
    int pile = 0;
    for (float x = -9; x <= 9.01f; x += 3) {
        dock.Child(Pile("Pile_" + std::to_string(pile++), {x, -0.9f, -8.15f}));
        dock.Child(Pile("Pile_" + std::to_string(pile++), {x, -0.9f, 16.15f}));
    }
    // Starts at -5 and stops at 13 because the loop above already put piles at the corners. The
    // shared counter keeps the names unique.
    for (float z = -5; z <= 13.01f; z += 3) {
        dock.Child(Pile("Pile_" + std::to_string(pile++), {-9.15f, -0.9f, z}));
        dock.Child(Pile("Pile_" + std::to_string(pile++), {9.15f, -0.9f, z}));
    }
    a.Add(dock);

    Obj pads("Pads");
    pads.With({{"type", "BlockManager"}, {"force", 180}});
    // The loop below has its own count of 7; change both together.
    const V3 padAt[] = {{-5, 0, -4.5f}, {0, 0, -5.5f}, {5, 0, -4.5f}, {-6.5f, 0, 6}, {6.5f, 0, 6}, {-4, 0, 14}, {4, 0, 14}};
    for (int i = 0; i < 7; ++i) pads.Child(Pad(i, padAt[i]));
    a.Add(pads);

    a.Add(Crate("Crate_A", {-7.6f, 0, -6.6f}, 1.3f, 10));
    // Its base height is Crate_A's size, so it rests on top of that crate.
    a.Add(Crate("Crate_B", {-7.4f, 1.3f, -6.7f}, 1.0f, 35));
    a.Add(Crate("Crate_C", {7.8f, 0, 10.2f}, 1.2f, -15));
    a.Add(Crate("Crate_D", {-7.9f, 0, 14.6f}, 1.1f, 20));
    for (int k = 0; k < 4; ++k) {
        V3 at = k < 2 ? V3{k ? 3.2f : -3.2f, 0, -7.5f} : V3{k == 2 ? -8.5f : 8.5f, 0, 3};
        a.Add(Obj("Bollard_" + std::to_string(k))
                  .At({at.x, 0.3f, at.z})
                  .Look("Cylinder", {0.45f, 0.6f, 0.45f}, "#2B2D42")
                  .Box({0.45f, 0.6f, 0.45f}));
    }
    a.Add(Boat("Boat_Pool", {0.5f, kSurfaceY + 0.2f, 6.5f}, 12, "#E76F51"));
    a.Add(Boat("Boat_Sea", {-14, kSurfaceY + 0.2f, 4}, -20, "#2A9D8F"));
    a.Add(Lighthouse());

    // They face z = 4, the middle of the ring between z = -8 and 16. AddFightRig sets no player
    // count for exactly six.
    std::vector<Spawn> spawns = {Facing({-4, 0.05f, -3}, {0, 0, 4}),  Facing({4, 0.05f, -3}, {0, 0, 4}),
                                 Facing({6.5f, 0.05f, 9}, {0, 0, 4}), Facing({3, 0.05f, 14.5f}, {0, 0, 4}),
                                 Facing({-3, 0.05f, 14.5f}, {0, 0, 4}), Facing({-6.5f, 0.05f, 9}, {0, 0, 4})};
    AddFightRig(a, look, spawns, {0, 0.05f, -2.5f}, {{"type", "PointSceneConfig"}});
    return a;
}

}  // namespace arena
