#pragma once
#include <array>
#include <functional>

#include "engine/scene/Routine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/BaseWindow.h"

namespace knockabout {

// The first-play tutorial, six steps over a dimmed screen. Each step copies one real button of
// another page above the dimming, points a hand at it (the fingertip on the copy's centre, or on
// a stick's disc) and explains it in a bubble, in the settings page's language; pressing the copy
// performs the step's action and ends the step. The stored `guideCount` is the step shown.
// Step 0 over the main page starts the tutorial fight; steps 1 to 4 follow one another in that
// fight once its countdown has ended; step 5 over the results page pays the doubled reward
// without an advertisement and marks the tutorial done.
class GuideUI : public BaseWindow {
public:
    static constexpr int kStepCount = 6;
    static constexpr int kResultsStep = 5;
    static constexpr int kFreeDoubleCoins = 40;  // the tutorial round's 10 + 10 coins, doubled
    static constexpr float kBubbleMargin = 16;   // canvas units kept between the bubble and the screen's edge

    struct Step {
        const char* hint;    // key of the hint in the string table
        Vec2 bubble;         // anchored position of the bubble (canvas units)
        const char* button;  // scene path of the button copied
        const char* label = nullptr;  // key of the copy's "label" text, where it reads otherwise than the original's
    };
    static const std::array<Step, kStepCount> kSteps;

    Ref<ui::RectTransform> ui_Hint;
    Ref<ui::Text> ui_HintText;
    Ref<ui::RectTransform> ui_Hand;
    Ref<GameObject> btn;  // the current step's copy
    Ref<GameObject> original;  // the button copied
    bool stepClosing = false;

    void Awake() override;
    void InitProperty() override { windowType = UIWindowType::Top3; }
    // A shown step is never closing: a page closed before its step's close had run (the round
    // ended under it), or left by a step that does not continue, takes taps again.
    void OnShow() override {
        stepClosing = false;
        Guide();
    }
    void OnClose() override;
    // Back (Esc, the back gesture, a controller's B or Start) presses the step's button, the
    // guide's only way on, so a player without a pointer is led through too. While a step closes
    // it goes to the page below.
    bool OnBack() override;
    // A step whose button has gone or no longer shows (its page or scene was left under it) closes.
    void Update() override;

    // Shows step `guideCount`; closes the page, logged, when that step's button is not in the scene.
    void Guide();
    // Counts the step done at once; after `time` seconds (of real time: the fight may be paused
    // under the guide) drops the copy and closes the page, and when `continuous` shows the next
    // step.
    engine::Routine CloseGuide(float time, bool continuous);

    // The main page's show: while the tutorial is not done it starts again from step 0.
    static void OpenOverMainPage();
    // The end of the tutorial fight's countdown: steps 1 to 4.
    static void OpenAfterCountdown();
    // The results page's show: step 5, also when the round was won before the fight's last
    // step was tapped.
    static void OpenOverResults();

private:
    // The bubble's table position, moved in as far as it takes to show whole on a narrower
    // screen than the table was made for.
    Vec2 BubbleAt(Vec2 wanted) const;
    // Where the hand points on the copy, in the page's anchored coordinates.
    Vec2 CopyButton(GameObject* original);
    void Act(int step);
    void Close(float time, bool continuous);

    std::array<std::function<void()>, kStepCount> actions_;
};

}  // namespace knockabout
