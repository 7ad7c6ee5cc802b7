#pragma once
#include <string>

#include "game/core/Common.h"
#include "engine/scene/Component.h"

namespace knockabout {

// The click sound of a UI button (on the button's object), and optionally a sound when the
// button appears. Both play on the effects manager's shared source.
class PlaySound : public Component {
public:
    std::string EnableClip;  // clip name; empty: silent when shown
    std::string ClickClip;   // clip name; empty: the common "Clip_Click"

    void Awake() override;
    void OnEnable() override;

private:
    void Play(const std::string& clip);
};

}  // namespace knockabout
