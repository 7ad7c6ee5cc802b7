#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace knockabout {

// The round timer on the fight HUD: counts the round's 181 seconds down in game time once the
// countdown is over, and calls the time-out when it has passed zero (182 s in all, since the
// last two seconds both read 0:00).
class TimeCount : public engine::Component {
public:
    int totalTime = 181;  // s
    engine::Ref<engine::ui::Text> timeText;  // its first child's text
    int timeShow = 0;      // whole seconds on display
    float timeCount = 0;   // s left

    // "3:01" for 181, "1:05" for 65.
    static std::string Format(int seconds);

    void Start() override;
    void Update() override;
};

}  // namespace knockabout
