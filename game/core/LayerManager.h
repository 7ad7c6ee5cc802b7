#pragma once

namespace knockabout {

// Physics layer numbers used by every ray cast, contact filter and layer move in the game.
struct LayerManager {
    static constexpr int Default = 0;
    static constexpr int Water = 4;        // water volumes (swimming checks)
    static constexpr int UI = 5;
    static constexpr int Weapon = 9;       // weapons and pickups
    static constexpr int Player = 10;      // fighters' limbs
    static constexpr int Ground = 14;      // walkable ground (ground checks)
    static constexpr int ClimbPoint = 15;  // climb anchors (searched by overlap sphere)
    static constexpr int Die = 16;         // a spent bullet is moved here
    static constexpr int PlayerBody = 17;  // fighters' body core
    static constexpr int ThrowPoint = 18;  // drop points for thrown fighters
    static constexpr int Push = 19;        // arena props; counts as ground
    static constexpr int Push_Hammer = 20; // hammer props; counts as ground

    // The tag of climbable walls and grabbable body parts.
    static constexpr const char* GrabbableTag = "CanBeGrabbed";

    static constexpr int Mask(int layer) { return 1 << layer; }
    // Everything a fighter may stand on.
    static constexpr int GroundMask() { return Mask(Ground) | Mask(Push) | Mask(Push_Hammer); }
};

}  // namespace knockabout
