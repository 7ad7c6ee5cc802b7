/*
 * Builds the scene description of a round arena with a bridge to a small islet. kFloorRadius ties
 * the main floor together: the floor, its ledges, the hammers and the climb and throw rings are
 * placed from it, while the islet, bridge, spawns and props use fixed coordinates and must be
 * moved by hand if it changes. Helpers return finished object trees that HammerMill() copies into
 * the scene, and climb and throw configs are also queued as jobs, which find their objects by
 * path.
 */
#pragma once
#include <cmath>
#include <string>

#include "tools/arena/FightRig.h"

// Level 3, "Hammer Mill": a round stone threshing floor in a mill pond, a turning millstone in
// the middle and four trip hammers that pound in from the rim; a plank bridge leads to a grain
// islet. The fight keeps moving: nowhere near the rim is safe for long.
namespace arena {

// In metres. The bridge starts at x = 8.7, so a smaller radius would soon open a gap in front of
// it.
inline constexpr float kFloorRadius = 9;

// Angles are measured from +z towards +x. The mount stands 0.7 m outside the floor and is turned
// by angleDeg + 180, so its local +z points at the centre: at 45 degrees it stands at about (6.9,
// 0, 6.9) with yaw 225.
inline Obj TripHammer(int i, float angleDeg) {
    float a = angleDeg * 0.0174533f;
    float r = kFloorRadius + 0.7f;
    Obj head("Head");
    // At and StartPos hold the same local position and have to change together. From z = 1.0 to
    // EndPos at 5.4 the head's centre goes from 8.7 m to 4.3 m from the arena's middle. The shaft
    // reaches 5.7 behind the head, so at full stroke its end is at -0.3, still between the posts.
    // The body is kinematic, so hits and gravity don't move it.
    head.OnLayer(PushHammer)
        .At({0, 1.0f, 1.0f})
        .With({{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}, {"mass", 60}})
        .Box({1.5f, 1.3f, 1.2f})
        .With({{"type", "FistItem"},
               {"Rd", {1.5, 3.8}},
               {"StartPos", {0, 1.0, 1.0}},
               {"EndPos", {0, 1.0, 5.4}},
               {"Force", 700},
               {"ForceUP", 450}})
        .Look("Box", {1.5f, 1.3f, 1.2f}, "#8C5A2B")
        .Child(Obj("Band_F").Look("Box", {1.56f, 1.36f, 0.16f}, "#3D405B", {0, 0, 0.38f}))
        .Child(Obj("Band_B").Look("Box", {1.56f, 1.36f, 0.16f}, "#3D405B", {0, 0, -0.38f}))
        .Child(Obj("Shaft").Look("Box", {0.34f, 0.34f, 5.2f}, "#A47148", {0, 0.1f, -3.1f}));
    return Obj("Hammer_" + std::to_string(i))
        .At({r * std::sin(a), 0, r * std::cos(a)})
        .Euler({0, angleDeg + 180, 0})
        .Child(Obj("Post_L").At({-1.2f, 0.2f, -0.4f}).Block({0.4f, 3.2f, 0.4f}, "#6B4F3A"))
        .Child(Obj("Post_R").At({1.2f, 0.2f, -0.4f}).Block({0.4f, 3.2f, 0.4f}, "#6B4F3A"))
        .Child(Obj("Beam").At({0, 1.9f, -0.4f}).Look("Box", {2.8f, 0.35f, 0.45f}, "#6B4F3A"))
        .Child(head);
}

// The paddles are spread around the wheel's own y axis, and the parent's 90 degree roll lays that
// axis level. Keeping the roll on the parent leaves the turning object with a plain local frame.
// The paddles reach 2.6 from the axle, which is 0.9 above the water, so the lower ones dip in.
// Nothing here has a collider.
inline Obj WaterWheel() {
    Obj wheel("Wheel");
    wheel.With({{"type", "Rotate"}}).Look("Cylinder", {0.8f, 2.0f, 0.8f}, "#4A3B2C");
    for (int k = 0; k < 8; ++k)
        wheel.Child(Obj("Paddle_" + std::to_string(k))
                        .Euler({0, 45.0f * k, 0})
                        .Look("Box", {0.16f, 1.6f, 1.2f}, "#9C6B3E", {0, 0, 2.0f})
                        .Child(Obj("Spoke").Look("Box", {0.12f, 0.12f, 1.6f}, "#4A3B2C", {0, 0, 0.8f}, false)));
    return Obj("WheelMount").At({-12.2f, -0.5f, 4}).Euler({0, 0, 90}).Child(wheel);
}

// The roof panels tilt by opposite angles, so they meet in a ridge over the middle and overhang
// the side walls by about half a metre. Door and window stick out slightly from the +x wall at
// 3.0, which keeps them visible. Only the main block is solid.
inline Obj MillHouse() {
    return Obj("MillHouse")
        .At({-16.5f, 0, 5})
        .Block({6, 5.5f, 9}, "#F1E3C6")
        .Child(Obj("Roof_L").At({-1.6f, 3.6f, 0}).Euler({0, 0, 35}).Look("Box", {4.6f, 0.35f, 9.8f}, "#B5473A"))
        .Child(Obj("Roof_R").At({1.6f, 3.6f, 0}).Euler({0, 0, -35}).Look("Box", {4.6f, 0.35f, 9.8f}, "#B5473A"))
        .Child(Obj("Door").At({3.02f, -1.3f, -1}).Look("Box", {0.05f, 2.6f, 1.6f}, "#6B4423", {}, false))
        .Child(Obj("Window").At({3.02f, 0.9f, 2.2f}).Look("Box", {0.05f, 1.1f, 1.1f}, "#7EC8E3", {}, false));
}

// The roll of 90 lays the capsule on its side. The collider sits on the same object and turns with
// it, so its size is given upright too.
inline Obj Sack(const std::string& name, V3 at, float yaw) {
    return Obj(name).At(at).Euler({0, yaw, 90}).Look("Capsule", {0.8f, 1.3f, 0.8f}, "#E9D8A6").Box({0.75f, 1.2f, 0.75f});
}

// A gun turret on the granary islet: it turns, stops every two or three seconds and fires a slow
// ball along its facing. The balls push whoever they run into (off the islet, or off the bridge
// into the pond) and stop at the sacks and the turret's own base.
inline Obj Turret() {
    // The ball starts inactive with its collider disabled, so it is neither seen nor felt at rest.
    // The collider is written out because Box() cannot set `enabled`.
    Obj ball("Ball");
    ball.Inactive()
        .With({{"type", "BoxCollider"}, {"size", {0.5, 0.5, 0.5}}, {"enabled", false}})
        .With({{"type", "GunBullet"}, {"speed", 3}})
        .Look("Sphere", {0.5f, 0.5f, 0.5f}, "#2B2D42")
        .Child(Obj("Trail").At({0, 0, -0.45f}).Euler({90, 0, 0}).Look("Capsule", {0.3f, 0.7f, 0.3f}, "#F2A541", {}, false));
    // "Muzzle" and "Ball" in the gun component are names of children below; renaming one means
    // changing both places. The muzzle is 0.3 beyond the barrel's end, so a ball of radius 0.25
    // starts clear of it.
    return Obj("Turret")
        .At({17.0f, 0, -1.9f})
        .Block({1.1f, 0.6f, 1.1f}, "#5C677D")
        .With({{"type", "GunInScene"}, {"bulletPosition", "Muzzle"}, {"bullet", "Ball"}, {"rotateSpeed", 90}, {"cdMin", 2}, {"cdMax", 3}})
        .Child(Obj("Dome").At({0, 0.55f, 0}).Look("Sphere", {0.9f, 0.7f, 0.9f}, "#8D99AE"))
        .Child(Obj("Barrel").At({0, 0.65f, 0.55f}).Euler({90, 0, 0}).Look("Cylinder", {0.32f, 0.8f, 0.32f}, "#2B2D42"))
        .Child(Obj("Stripe").At({0, 0.65f, 0.8f}).Euler({90, 0, 0}).Look("Cylinder", {0.36f, 0.1f, 0.36f}, "#EF233C", {}, false))
        .Child(Obj("Muzzle").At({0, 0.65f, 1.25f}))
        .Child(ball);
}

inline Arena HammerMill() {
    Arena a;
    Look look{"#FFD9A8", "#2E8B7E", "#FFE6C4"};
    AddWater(a, look);
    const std::string stone = "#B9A182", rim = "#7A6650";

    Obj floor("MillFloor");
    // The centre is half the height down, which puts the top at y = 0. Inner, in the floor's own
    // colour, lies just above Ring and hides its middle, leaving a painted band between radius 6.1
    // and 6.5.
    floor.OnLayer(Ground)
        .At({0, -0.9f, 0})
        .Look("Cylinder", {2 * kFloorRadius, 1.8f, 2 * kFloorRadius}, stone)
        .With(Prism(kFloorRadius, 1.8f, 32))
        .Child(Obj("Ring").At({0, 0.905f, 0}).Look("Cylinder", {13, 0.01f, 13}, "#A8957A", {}, false))
        .Child(Obj("Inner").At({0, 0.91f, 0}).Look("Cylinder", {12.2f, 0.01f, 12.2f}, stone, {}, false));
    a.Add(floor);

    Obj ledges("Ledges");
    const int segments = 24;
    // Straight blocks approximate the round rim, each covering 15 degrees. At the outer face, 9.2
    // from the centre, that needs about 2.42 m, so a width of 2.45 closes the joints. They reach
    // from the seabed to 0.03 above the floor.
    for (int k = 0; k < segments; ++k) {
        float ang = 360.0f * (k + 0.5f) / segments;
        float rad = ang * 0.0174533f;
        float r = kFloorRadius + 0.08f;
        ledges.Child(Obj("Ledge_" + std::to_string(k))
                         .OnLayer(Ground)
                         .Tag("CanBeGrabbed")
                         .At({r * std::sin(rad), (0.03f + kSeabedTop) / 2, r * std::cos(rad)})
                         .Euler({0, ang, 0})
                         .Block({2.45f, 0.03f - kSeabedTop, 0.24f}, rim));
    }
    a.Add(ledges);

    a.Add(Obj("Dais").OnLayer(Ground).At({0, 0.125f, 0}).Look("Cylinder", {4.6f, 0.25f, 4.6f}, "#9E9E9E").With(Prism(2.3f, 0.25f, 24)));
    a.Add(Obj("Runner")
              .At({0, 0.25f, 0})
              .With({{"type", "Rotate"}})
              .Look("Cylinder", {3.2f, 0.55f, 3.2f}, "#BDBDBD", {0, 0.275f, 0})
              .With(Prism(1.6f, 0.55f, 20))
              .Child(Obj("Eye").Look("Cylinder", {0.7f, 0.56f, 0.7f}, "#6D6D6D", {0, 0.3f, 0}, false))
              .Child(Obj("Axle").Look("Cylinder", {0.35f, 2.4f, 0.35f}, "#5D4037", {0, 1.7f, 0}))
              .Child(Obj("Yoke").Look("Box", {5.5f, 0.28f, 0.28f}, "#8D6E63", {0, 2.6f, 0})));

    // On the diagonals, which leaves the bridge at 90 degrees clear.
    const float hammerAngles[] = {45, 135, 225, 315};
    for (int i = 0; i < 4; ++i) a.Add(TripHammer(i, hammerAngles[i]));

    Obj outer("Islet");
    // Overlaps both the floor and the granary by about 0.3 m, so there is no gap to fall through.
    // The rails are drawn only and stop nobody.
    outer.Child(Obj("Bridge").OnLayer(Ground).At({10.9f, -0.2f, 0}).Block({4.4f, 0.4f, 2.4f}, "#B07D48"));
    outer.Child(Obj("Rail_N").At({10.9f, 0.45f, 1.15f}).Look("Box", {4.4f, 0.12f, 0.1f}, "#6B4423"));
    outer.Child(Obj("Rail_S").At({10.9f, 0.45f, -1.15f}).Look("Box", {4.4f, 0.12f, 0.1f}, "#6B4423"));
    outer.Child(Obj("Granary").OnLayer(Ground).At({15.6f, -0.9f, 0}).Block({5.6f, 1.8f, 6.4f}, "#D4B483"));
    outer.Child(Sack("Sack_A", {16.9f, 0.4f, 2.1f}, 10));
    outer.Child(Sack("Sack_B", {17.2f, 0.4f, 1.2f}, -25));
    outer.Child(Sack("Sack_C", {17.0f, 1.1f, 1.6f}, 5));
    // The west side gets no edge, because the bridge arrives there. The edges are added to `outer`
    // before it is copied into the scene, and "Islet" must stay its name for the job paths to fit.
    AddWaterEdge(a, outer, "Islet", "IsletE", {18.4f, 0, -3.2f}, {18.4f, 0, 3.2f}, {1, 0, 0}, 0, rim);
    AddWaterEdge(a, outer, "Islet", "IsletN", {18.4f, 0, 3.2f}, {12.8f, 0, 3.2f}, {0, 0, 1}, 0, rim);
    AddWaterEdge(a, outer, "Islet", "IsletS", {12.8f, 0, -3.2f}, {18.4f, 0, -3.2f}, {0, 0, -1}, 0, rim);
    a.Add(outer);

    // The config's radius, 9.2, is the outer face of the ledges. The trigger is wider, 11, and
    // covers 0.7 above and below the water surface.
    a.Add(Obj("ClimbRing")
              .OnLayer(ClimbPoint)
              .At({0, kSurfaceY, 0})
              .With(Prism(kFloorRadius + 2, 1.4f, 24, true))
              .With({{"type", "ClimbPointConfig"}, {"IntervalX", 15}, {"Radius", kFloorRadius + 0.2f}}));
    a.jobs.push_back({"ClimbRing", AuthoringJob::Shape::Circle, true});
    a.Add(Obj("ThrowRing")
              .OnLayer(ThrowPoint)
              .At({0, 0.05f, 0})
              .Box({2 * kFloorRadius, 1.2f, 2 * kFloorRadius}, {}, true)
              .With({{"type", "ThrowPointConfig"}, {"IntervalX", 20}, {"Radius", kFloorRadius - 1.2f}}));
    a.jobs.push_back({"ThrowRing", AuthoringJob::Shape::Circle, false});

    a.Add(Turret());
    a.Add(WaterWheel());
    a.Add(MillHouse());

    std::vector<Spawn> spawns;
    // Starting at 180 degrees puts the first spawn at z = -6.2, facing +z. Spawns are at least 15
    // degrees off a hammer's line, about 1.6 m to its side, while a head reaches 0.75 m either
    // way.
    for (int k = 0; k < 6; ++k) {
        float rad = (180 + 60.0f * k) * 0.0174533f;
        spawns.push_back(Facing({6.2f * std::sin(rad), 0.05f, 6.2f * std::cos(rad)}));
    }
    AddFightRig(a, look, spawns, {0, 0.3f, -3.5f}, {{"type", "PointSceneConfig"}});
    return a;
}

}  // namespace arena
