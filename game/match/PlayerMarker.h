#pragma once
#include "engine/scene/Component.h"
#include "game/core/Common.h"

namespace knockabout {

class PlayerCtrl;

// A ring on the ground under the player's own fighter, in the player's colour, so that he is
// told apart in a crowd. It follows the fighter's body at the height of his lowest part (his
// soles when he stands) and hides while he is out.
class PlayerMarker : public Component {
public:
    Ref<PlayerCtrl> fighter;
    Color colour{0.95f, 0.95f, 0.27f, 0.75f};  // the player's colour, as his name over the bars
    float innerRadius = 0.55f;  // m
    float outerRadius = 0.75f;  // m
    float footHeight = 0.1f;    // m from a foot's middle to its sole
    float lift = 0.04f;         // m above the ground, clear of it

    // Puts a marker under `fighter`.
    static PlayerMarker* Attach(PlayerCtrl& fighter);

    void Awake() override;
    void LateUpdate() override;

private:
    void SetShown(bool shown);
};

}  // namespace knockabout
