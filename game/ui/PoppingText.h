#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Common.h"

namespace knockabout {

// A floating damage number: pops up over the object it follows and hides after a short while.
class PoppingText : public Component {
public:
    static constexpr float kShowSeconds = 0.8f;

    Ref<ui::Text> tmp;              // the number's text, set in the template
    Ref<Transform> followTransform;  // the world object it floats over
    Vec3 randomVector;               // offset from that object, picked at each showing

    std::string Text() const { return tmp ? tmp->text : std::string(); }
    void SetText(const std::string& text);

    // Picks the offset, resets the look, plays the template's tweens and hides after kShowSeconds.
    void Show();
    void LateUpdate() override;

private:
    Routine HideLater();
    RoutineId hiding_;
    Ref<ui::RectTransform> rect_;
};

}  // namespace knockabout
