#pragma once
#include <functional>
#include <memory>

#include "game/core/Singleton.h"
#include "game/services/AdModuleBase.h"

namespace knockabout {

// The one place pages ask for ads. Rewarded videos lower the difficulty after their reward.
class ADManager : public Singleton<ADManager> {
public:
    // Creates the mediation module and starts it; a later call starts over with a new module.
    void Init();
    void ShowInterAd();
    // `callback` runs later, on the main thread, only if the video grants its reward; then the
    // difficulty is lowered one step. Without a ready video nothing happens but the report.
    void ShowVideoAd(std::function<void()> callback);

    AdModuleBase* module() const { return _adModule.get(); }
    // A full-screen ad is on screen (pages that count down stand still meanwhile).
    static bool AdOnScreen();

private:
    friend class Singleton<ADManager>;
    ADManager() = default;

    std::unique_ptr<AdModuleBase> _adModule;
};

}  // namespace knockabout
