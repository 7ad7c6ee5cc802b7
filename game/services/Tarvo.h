#pragma once
#include <functional>
#include <string>

#include "game/core/Singleton.h"

namespace knockabout {

// The host platform's SDK wrapper. Its ad, recording and share hooks do nothing in this build;
// the fight and results pages call them all the same.
class Tarvo : public Singleton<Tarvo> {
public:
    std::string interAdId;  // the host platform's interstitial id (a setting)
    std::string videoAdId;  // the host platform's rewarded-video id (a setting)

    // Points the asset downloader at the remote asset root, as the loading page does.
    void Init();
    void StartRecord() {}
    void EndRecord() {}
    void ShowInterAd(int useTime) {}
    void ShowVideoAd(std::function<void()> callback) {}
    void DoShare(std::function<void()> callback) {}
    // Whether a share can complete here: never in this build (no host platform shares).
    bool CanShare() const { return false; }
    // Asks for a login first, which this build never completes: the callback is not called.
    void Share(std::function<void()> callback);
    // Calls `callback` 0.1 s of game time later.
    void DelayCallback(std::function<void()> callback);

private:
    friend class Singleton<Tarvo>;
    Tarvo() = default;
};

}  // namespace knockabout
