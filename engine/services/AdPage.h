#pragma once
#include <string>

#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

class GameObject;
class SimulatedAdProvider;
namespace ui {
class Image;
class Text;
}  // namespace ui

// What the simulated ad provider puts on screen: a canvas above every other canvas with the
// full-screen ad (a made-up game's poster, the video's progress, its countdown ring and the close
// button) and the banner strip. Built in code so that the stand-in needs no assets of its own
// beyond the common UI sprites.
class AdPage : public Component {
public:
    // Sorting order of the ad canvas: above every page layer of the game.
    static constexpr int kSortingOrder = 30000;

    // Adds the page to `host` (the provider's persistent object).
    static AdPage* Create(GameObject* host, SimulatedAdProvider& provider);

    void OpenRewarded(double videoSeconds);
    void OpenInterstitial();
    void Close();
    // Called every frame while an ad shows.
    void SetCountdown(double secondsLeft, bool rewardEarned);
    // `background` fills the strip behind the banner's own picture.
    void ShowBanner(bool visible, bool bottom, Color background);

private:
    void Build();
    void ShowCreative(bool rewarded);

    SimulatedAdProvider* provider_ = nullptr;
    double videoSeconds_ = 5;
    Ref<GameObject> fullscreen_, banner_, countdown_, progressBar_;
    Ref<ui::Image> bannerBackground_, progress_, ring_, posterSky_;
    Ref<ui::Text> title_, tagline_, countdownText_, status_;
};

}  // namespace engine
