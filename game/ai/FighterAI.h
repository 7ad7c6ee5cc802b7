#pragma once

namespace knockabout {

class PlayerCtrl;

// Hands fighters to their behaviour trees and path followers; installed as the fighters' mind.
class FighterAI {
public:
    // The player's fighter is played by a tree too (demos and soak runs).
    static inline bool AutoPlay = false;
    static constexpr const char* kAutoPlayTree = "Assets/MyGame/AI/AutoPlay";

    // Finds the fighter's path follower and tree and keeps both off until wake-up; the tree is
    // the one of the fighter's AI level (the autoplay tree for the player's fighter).
    static void Init(PlayerCtrl& ctrl);
    // Switches both on: for AI fighters outside the tutorial modes, for the player's with AutoPlay.
    static void WakeUp(PlayerCtrl& ctrl);
};

}  // namespace knockabout
