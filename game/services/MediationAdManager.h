#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/services/AdProvider.h"
#include "game/core/GameSetting.h"
#include "game/services/AdModuleBase.h"

namespace knockabout {

// The ad module in use: rewarded videos, interstitials and the banner of the mediation service.
// Failed loads retry after 2, 4, 8 ... 64 seconds; a success starts the count again.
class MediationAdManager : public AdModuleBase {
public:
    // From the "GameSetting" resource; read by ADManager before it creates the module.
    static inline std::string RewardedAdId, InterstitialAdId, BannerAdId;
    static inline std::string SdkKey;
    static inline std::string UserId = "user-id";
    static inline engine::AdSettings ProviderSettings;
    static void ReadSettings(const GameSetting& setting);

    // Seconds to wait before loading again after `attempts` failures in a row: 2^min(6, attempts).
    static double RetryDelay(int attempts);

    MediationAdManager();

    std::string rewardedAdUnitId, InterstitialAdUnitId, bannerAdUnitId;
    int retryAttempt = 0;
    int InterstitialRetryAttempt = 0;
    std::function<void()> completeCallback;  // the reward of the video requested last

    void Init() override;
    void ShowInterAd() override;
    void ShowVideoAd(std::function<void()> completeCallback) override;

    engine::SimulatedAdProvider& sdk() { return *sdk_; }

private:
    void InitializeRewardedAds();
    void InitializeInterstitialAds();
    void InitializeBannerAds();
    void LoadAfter(double seconds, std::function<void()> load);

    std::unique_ptr<engine::SimulatedAdProvider> sdk_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // retries of a replaced module do nothing
};

}  // namespace knockabout
