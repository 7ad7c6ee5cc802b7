#pragma once
#include "game/services/AdModuleBase.h"

namespace knockabout {

// The ad module of the host platform, whose ads do nothing in this build; ADManager does not
// select it.
class TarvoAdModule : public AdModuleBase {
public:
    // Copies the host ad ids from the game's settings into Tarvo and starts it.
    void Init() override;
    void ShowInterAd() override {}
    void ShowVideoAd(std::function<void()>) override {}
};

}  // namespace knockabout
