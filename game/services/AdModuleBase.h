#pragma once
#include <functional>

namespace knockabout {

// One way of showing ads; ADManager forwards every page's request to the module in use.
class AdModuleBase {
public:
    virtual ~AdModuleBase() = default;
    virtual void Init() = 0;
    virtual void ShowInterAd() = 0;
    // `completeCallback` runs only when the player earns the video's reward.
    virtual void ShowVideoAd(std::function<void()> completeCallback) = 0;
};

}  // namespace knockabout
