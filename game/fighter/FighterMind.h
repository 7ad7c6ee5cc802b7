#pragma once

namespace knockabout {

class PlayerCtrl;

// What the hub asks of the mind that plays a fighter (behaviour tree and path follower). The AI
// installs the one mind when the game starts; with none installed fighters are played by the stick
// alone.
class FighterMind {
public:
    virtual ~FighterMind() = default;
    // Set-up: finds the fighter's tree and path follower and keeps them off.
    virtual void Init(PlayerCtrl& ctrl) = 0;
    // Switches the fighter's tree and path follower on where the fighter is played by them.
    virtual void WakeUp(PlayerCtrl& ctrl) = 0;
    // Ends the fighter's straight movement towards a point; path following goes on.
    virtual void StopPathFollowing(PlayerCtrl& ctrl) = 0;

    static FighterMind* Installed() { return installed_; }
    static bool Install(FighterMind& mind) {
        installed_ = &mind;
        return true;
    }

private:
    static inline FighterMind* installed_ = nullptr;
};

}  // namespace knockabout
