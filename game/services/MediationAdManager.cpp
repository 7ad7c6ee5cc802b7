/*
 * Keeps a rewarded video and an interstitial loading ahead of need, plus a banner, on the engine's
 * simulated ad provider. ReadSettings must run before construction, because the constructor copies
 * the ad unit ids and Init the provider settings. Init starts the SDK, whose completion callback
 * sets up the three formats. From then on each full-screen format reloads itself: at once after an
 * ad closes or fails to display, after a growing delay when a load fails. ShowVideoAd leaves the
 * page's callback in completeCallback for the reward handler to take.
 */
#include "game/services/MediationAdManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "game/core/GM.h"
#include "game/core/SingletonComponent.h"
#include "game/services/Analytics.h"

namespace knockabout {
namespace {

using engine::AdError;

// Waits in real time, so a changed game time scale does not stretch the delay. The parameters are
// taken by value because they must outlive the suspension. The load captures the module, so it is
// skipped if the module's alive_ token has gone meanwhile, as when ADManager::Init replaces the
// module.
Routine LoadWhenDue(float seconds, std::weak_ptr<bool> alive, std::function<void()> load) {
    co_await WaitForSecondsRealtime{seconds};
    if (alive.lock()) load();
}

double ReadSeconds(const GameSetting& setting, const std::string& key, double fallback) {
    const std::string text = setting.Get(key);
    if (text.empty()) return fallback;
    try {
        const double value = std::stod(text);
        // A negative value or NaN fails this test and, like text that stod rejects, goes on to the
        // error log and the fallback.
        if (value >= 0) return value;
    } catch (const std::exception&) {
    }
    Log::Error("GameSetting: \"", key, "\" is not a number of seconds: \"", text, "\"; using ", fallback);
    return fallback;
}

}  // namespace

void MediationAdManager::ReadSettings(const GameSetting& setting) {
    RewardedAdId = setting.Get("mediation_rewardedAdId");
    InterstitialAdId = setting.Get("mediation_interstitialAdId");
    BannerAdId = setting.Get("mediation_bannerAdId");
    SdkKey = setting.Get("mediation_sdkKey");
    // An empty setting leaves the current UserId in place.
    if (std::string id = setting.Get("mediation_userId"); !id.empty()) UserId = id;
    // Starts from the provider's defaults, which also serve as the fallbacks for missing or
    // unusable seconds below.
    engine::AdSettings s;
    if (std::string fill = setting.Get("ad_fill"); !fill.empty() && !engine::AdFill::Parse(fill, s.fill))
        Log::Error("GameSetting: \"ad_fill\" is \"always\", \"never\" or \"fail:N\", not \"", fill, "\"; ads always fill");
    s.loadSeconds = ReadSeconds(setting, "ad_loadSeconds", s.loadSeconds);
    s.videoSeconds = ReadSeconds(setting, "ad_videoSeconds", s.videoSeconds);
    s.finishAtOnce = setting.Get("ad_finishAtOnce") == "true";
    ProviderSettings = s;
}

// Doubles the wait with each failure in a row up to a ceiling: 2 s after the first, 8 s after the
// third, 64 s from the sixth on.
double MediationAdManager::RetryDelay(int attempts) { return std::pow(2.0, std::min(6, attempts)); }

MediationAdManager::MediationAdManager()
    : rewardedAdUnitId(RewardedAdId), InterstitialAdUnitId(InterstitialAdId), bannerAdUnitId(BannerAdId) {}

void MediationAdManager::Init() {
    sdk_ = std::make_unique<engine::SimulatedAdProvider>(ProviderSettings);
    // Set before InitializeSdk, so the handler is in place whenever the SDK reports completion. No
    // ad is loaded until then.
    sdk_->onSdkInitialized = [this] {
        Log::Info("广告SDK初始化完成，开始加载广告");
        InitializeRewardedAds();
        InitializeInterstitialAds();
        InitializeBannerAds();
    };
    sdk_->SetSdkKey(SdkKey);
    sdk_->SetUserId(UserId);
    sdk_->InitializeSdk();
}

void MediationAdManager::LoadAfter(double seconds, std::function<void()> load) {
    RoutineRunner::Instance()->StartRoutine(LoadWhenDue(static_cast<float>(seconds), alive_, std::move(load)));
}

void MediationAdManager::InitializeRewardedAds() {
    auto& on = sdk_->rewarded;
    // A successful load ends the run of failures, so the next failure waits 2 s again.
    on.loaded = [this](const std::string&) { retryAttempt = 0; };
    on.loadFailed = [this](const std::string&, const AdError& error) {
        Log::Info("激励视频广告加载失败", error.message);
        // Raised before the delay is computed, so the first retry waits 2 s and not 1.
        ++retryAttempt;
        LoadAfter(RetryDelay(retryAttempt), [this] { sdk_->LoadRewardedAd(rewardedAdUnitId); });
    };
    on.displayFailed = [this](const std::string&, const AdError&) { sdk_->LoadRewardedAd(rewardedAdUnitId); };
    on.receivedReward = [this](const std::string&) {
        Log::Info("广告被关闭");
        sdk_->LoadRewardedAd(rewardedAdUnitId);
        // The member is emptied before the call, so a reward that asks for another video can store
        // a new callback without losing it.
        auto reward = std::exchange(completeCallback, nullptr);  // at most once per video
        if (reward) reward();
    };
    // Closed before its reward: load the next one, or every video button would stay dead. After a
    // reward the next one is loading already and this starts nothing.
    on.hidden = [this](const std::string&) { sdk_->LoadRewardedAd(rewardedAdUnitId); };
    // Requested only after the handlers are set, so its result finds them.
    sdk_->LoadRewardedAd(rewardedAdUnitId);
    Log::Info("初始化激励视频广告");
}

void MediationAdManager::InitializeInterstitialAds() {
    auto& on = sdk_->interstitial;
    on.loaded = [this](const std::string&) { InterstitialRetryAttempt = 0; };
    on.loadFailed = [this](const std::string&, const AdError& error) {
        Log::Info("插屏广告加载失败Error:", error.message, "错误码：", error.code, "+++", error.details);
        ++InterstitialRetryAttempt;
        LoadAfter(RetryDelay(InterstitialRetryAttempt), [this] { sdk_->LoadInterstitial(InterstitialAdUnitId); });
    };
    on.hidden = [this](const std::string&) { sdk_->LoadInterstitial(InterstitialAdUnitId); };
    on.displayFailed = [this](const std::string&, const AdError&) { sdk_->LoadInterstitial(InterstitialAdUnitId); };
    sdk_->LoadInterstitial(InterstitialAdUnitId);
}

void MediationAdManager::InitializeBannerAds() {
    // The banner is only created here; ShowInterAd is what shows it.
    sdk_->CreateBanner(bannerAdUnitId, engine::BannerPosition::BottomCenter);
    sdk_->SetBannerExtraParameter(bannerAdUnitId, "adaptive_banner", "true");
    sdk_->SetBannerBackgroundColor(bannerAdUnitId, Color(1, 1, 1, 0));
}

void MediationAdManager::ShowVideoAd(std::function<void()> callback) {
    const bool ready = sdk_->IsRewardedAdReady(rewardedAdUnitId);
    Log::Info("激励视频广告是否加载完成：", ready ? "True" : "False");
    if (ready) {
        Log::Info("显示激励视频广告");
        sdk_->ShowRewardedAd(rewardedAdUnitId);
    } else {
        Analytics::VideoError(GM::Instance()->adErrorMessage);
        Log::Info("激励视频广告还未加载完成");
    }
    // Each request replaces the stored callback, even when no video was ready. The order relies on
    // the reward arriving after ShowRewardedAd has returned; one raised inside that call would
    // find the previous callback.
    completeCallback = std::move(callback);
}

void MediationAdManager::ShowInterAd() {
    const bool ready = sdk_->IsInterstitialReady(InterstitialAdUnitId);
    Log::Info("激励视频广告是否加载完成：", ready ? "True" : "False");
    if (ready) {
        Log::Info("显示插屏广告");
        sdk_->ShowInterstitial(InterstitialAdUnitId);
    } else {
        Log::Info("插屏广告还未加载完成");
    }
    // Reached on both branches, so the banner is shown even when no interstitial was ready.
    sdk_->HideBanner(bannerAdUnitId);
    sdk_->ShowBanner(bannerAdUnitId);
    Log::Info("测试-播放广告!!!");
}

}  // namespace knockabout
