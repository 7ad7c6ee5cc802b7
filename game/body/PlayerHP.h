#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "game/core/Common.h"

namespace engine::ui {
class RectTransform;
}

namespace knockabout {

class FighterBase;

// The health bars floating over the fighters, on the screen-space overlay "PlayersHP". Each bar
// is a copy of the overlay's first child: by child index 1 the trailing fill, 2 the health fill,
// 3 and 4 the two name texts.
class PlayerHP : public Component {
public:
    struct HPData {
        Ref<FighterBase> linkedCtrl;
        Ref<Transform> HPTransform;      // the bar
        float HPEffectsFillAmount = 1;   // fill of the trailing bar, 0 to 1
        float freezeTime = 0;            // s left before the trailing bar drains
        Ref<ui::RectTransform> rect;     // the bar's, once looked up
    };

    std::vector<Ref<FighterBase>> allPlayerctrl;  // fighters that have a bar, in creation order
    std::vector<HPData> hpData;                  // their bars, in the same order
    Vec3 deltaVector3{0, 3, 0};    // m above the root (at the fighter's scale) at which a bar floats
    float hpEffectSpeed = 1;       // fill per second at which the trailing bar drains
    float hpEffectFreezeTime = 0.4f;  // s the trailing bar waits before draining

    // The overlay of the current scene, if it has one.
    static PlayerHP* InScene();

    // A revived fighter's bar grows back; the trailing fill starts full again.
    void ShowHPBar(FighterBase* ctrl);
    // A knocked-out fighter's bar shrinks away.
    void HideHPBar(FighterBase* ctrl);

    PlayerHP();
    ~PlayerHP() override;
    // After the camera has moved, so that the bars sit on this frame's picture.
    void LateUpdate() override;

private:
    void CreateBars();
    void Follow(HPData& bar);
    HPData* BarOf(const FighterBase* ctrl);
};

}  // namespace knockabout
