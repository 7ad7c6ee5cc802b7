#pragma once
#include "game/ui/BaseWindow.h"

namespace knockabout {

// The short message page: grows and fades in with the window manager's popupText, waits, shrinks
// and fades out, and closes itself 1.4 seconds after it was shown.
class PopupUI : public BaseWindow {
public:
    static constexpr float kTweenSeconds = 0.3f;
    static constexpr float kHoldSeconds = 1.0f;        // from the show to the start of the fade-out
    static constexpr float kCloseAfterFadeSeconds = 0.4f;

    void OnShow() override;
    Routine WaitForClose();

private:
    RoutineId waiting_;
};

}  // namespace knockabout
