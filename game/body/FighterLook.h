#pragma once
#include "engine/scene/Component.h"
#include "game/core/Common.h"

namespace knockabout {

// Colours a fighter's body parts when it is created, so that every fighter shares one body
// template and differs only in these values (and in its size).
class FighterLook : public Component {
public:
    Color skinColor{0.95f, 0.76f, 0.61f};   // head and forearms
    Color shirtColor{0.91f, 0.27f, 0.24f};  // torso and upper arms
    Color pantsColor{0.18f, 0.29f, 0.55f};  // hips and legs
    Color gloveColor{1.0f, 0.82f, 0.25f};   // hands
    Color shoeColor{0.2f, 0.2f, 0.2f};      // feet

    void Awake() override;
};

}  // namespace knockabout
