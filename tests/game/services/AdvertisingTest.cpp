/*
 * Follows ads from a request at ADManager through MediationAdManager to the simulated provider,
 * covering loading, retries, rewards, interstitials, the banner and the ad page. The fixture
 * writes settings, starts the module and steps a World by hand, so loads, countdowns and callbacks
 * advance with the simulated frames. Effects are read back from the provider, the log, the
 * attribution file, the difficulty and the master volume. A rewarded ad has to be loaded, shown,
 * counted down and then closed, in that order, before its callback runs.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ScopedDataDir.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/services/AdPage.h"
#include "engine/services/Attribution.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/core/GM.h"
#include "game/core/GameData.h"
#include "game/services/ADManager.h"
#include "game/services/MediationAdManager.h"
#include "game/services/Tarvo.h"
#include "game/services/TarvoAdModule.h"

using namespace knockabout;
using engine::SimulatedAdProvider;

namespace {

class AdvertisingTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        engine::Log::Clear();
        // A granted reward lowers the difficulty, and GameData is shared between tests, so it goes
        // back to 1 here.
        GameData::Instance().data.difficulty = 1.0f;
        Configure("always", "0.5");
    }

    // Starts the ad module with these settings, as GM.Init does.
    void Configure(const std::string& fill, const std::string& loadSeconds) {
        GameSetting& s = GM::Instance()->gameSetting;
        s.values["ad_fill"] = fill;
        s.values["ad_loadSeconds"] = loadSeconds;
        s.values["mediation_rewardedAdId"] = "0123456789abcdef";
        s.values["mediation_interstitialAdId"] = "fedcba9876543210";
        s.values["mediation_bannerAdId"] = "00112233445566ff";
        // Comes after the settings are written, because they take effect when the module starts; a
        // test calls Configure again to start over with other values.
        ADManager::Instance().Init();
    }
    // The cast is unchecked and relies on Init having installed a MediationAdManager.
    MediationAdManager& Module() { return *static_cast<MediationAdManager*>(ADManager::Instance().module()); }
    SimulatedAdProvider& Sdk() { return Module().sdk(); }

    void Seconds(double s) {
        // Adding 0.5 rounds to the nearest whole frame, so a quotient just under a whole number
        // does not lose one: 2.5 s gives 125 frames, and 0.05 s gives 3.
        for (int i = 0; i < static_cast<int>(s / 0.02 + 0.5); ++i) world.Frame(0.02f);
    }

    int Attributed(const std::string& event) {
        int n = 0;
        // The file holds one JSON object per line; if it does not exist yet, the loop is skipped
        // and the count is 0.
        std::ifstream in(dataDir.path() / engine::Attribution::FileName());
        for (std::string line; std::getline(in, line);)
            if (nlohmann::json::parse(line)["event"] == event) ++n;
        return n;
    }

    // Declared before the world, so the folder exists before the world is built and outlives it.
    ScopedDataDir dataDir{"knockabout_ads"};
    engine::World world;
    std::vector<std::string> rewards;
};

}  // namespace

TEST_F(AdvertisingTest, RewardGoesOnceToTheLatestRequestAfterTheCountdownAndLowersDifficulty) {
    // Loads take 0.5 s in this setup, so after 1 s a video is ready.
    Seconds(1);
    ASSERT_TRUE(Sdk().IsRewardedAdReady("0123456789abcdef"));
    GM::Instance()->adErrorMessage = "MultyGold";
    ADManager::Instance().ShowVideoAd([&] { rewards.push_back("first"); });
    EXPECT_TRUE(engine::Log::Contains("激励视频广告是否加载完成：True"));
    EXPECT_TRUE(engine::Log::Contains("显示激励视频广告"));
    ADManager::Instance().ShowVideoAd([&] { rewards.push_back("second"); });  // a second tap while it plays
    EXPECT_EQ(Sdk().ShowingKind(), SimulatedAdProvider::Kind::Rewarded);
    EXPECT_EQ(engine::AudioDevice::MasterVolume(), 0.0f);

    // The two waits bracket the five-second countdown: about 0.1 s is left after 4.9 s, and it is
    // over after 5.1 s.
    Seconds(4.9);
    EXPECT_GT(Sdk().SecondsLeft(), 0.0);
    EXPECT_FALSE(Sdk().RewardEarned());
    Seconds(0.2);
    EXPECT_TRUE(Sdk().RewardEarned());
    EXPECT_TRUE(rewards.empty());  // nothing until the player closes it
    // Taken before closing, to show that closing asks for exactly one new load.
    const int loads = Sdk().LoadsRequested("0123456789abcdef");
    Sdk().CloseShowingAd();
    Seconds(0.1);
    EXPECT_EQ(rewards, std::vector<std::string>{"second"});
    EXPECT_FLOAT_EQ(GameData::Instance().data.difficulty, 0.8f);
    EXPECT_TRUE(engine::Log::Contains("广告被关闭"));
    EXPECT_EQ(engine::AudioDevice::MasterVolume(), 1.0f);
    EXPECT_EQ(Sdk().LoadsRequested("0123456789abcdef"), loads + 1);
    // With the 0.1 s above this makes 0.7 s since closing, enough for the 0.5 s load; the reward
    // count must still be one afterwards.
    Seconds(0.6);
    EXPECT_TRUE(Sdk().IsRewardedAdReady("0123456789abcdef"));
    EXPECT_EQ(rewards.size(), 1u);
}

TEST_F(AdvertisingTest, NoVideoReadyReportsOneErrorWithTheActionTagAndRunsNothing) {
    Configure("never", "0.5");
    Seconds(1);
    GM::Instance()->adErrorMessage = "reborn";
    ADManager::Instance().ShowVideoAd([&] { rewards.push_back("revive"); });
    // Long enough for a late callback or a repeated error report to show up.
    Seconds(10);
    EXPECT_TRUE(rewards.empty());
    EXPECT_EQ(Attributed("VideoError"), 1);
    EXPECT_TRUE(engine::Log::Contains("没有广告打点：reborn"));
    EXPECT_TRUE(engine::Log::Contains("激励视频广告是否加载完成：False"));
    EXPECT_TRUE(engine::Log::Contains("激励视频广告还未加载完成"));
    EXPECT_FLOAT_EQ(GameData::Instance().data.difficulty, 1.0f);
}

TEST_F(AdvertisingTest, VideoClosedBeforeItsRewardGrantsNothingAndLoadsTheNextOne) {
    Seconds(1);
    ADManager::Instance().ShowVideoAd([&] { rewards.push_back("gold"); });
    // Two of the five seconds, so closing now comes before the reward is earned.
    Seconds(2);
    Sdk().CloseShowingAd();
    Seconds(1);
    EXPECT_TRUE(rewards.empty());
    EXPECT_FLOAT_EQ(GameData::Instance().data.difficulty, 1.0f);
    EXPECT_TRUE(Sdk().IsRewardedAdReady("0123456789abcdef"));  // the ad buttons work again
    ADManager::Instance().ShowVideoAd([&] { rewards.push_back("gold"); });
    // Ends the countdown without stepping through its frames, so this second video does earn its
    // reward.
    Sdk().FinishCountdown();
    Sdk().CloseShowingAd();
    Seconds(0.1);
    EXPECT_EQ(rewards.size(), 1u);
}

TEST_F(AdvertisingTest, FailedLoadsRetryAfterTwoFourAndEightSecondsThenStartOver) {
    // The delay is 2 to the power of the attempt, with the exponent capped at 6: attempt 5 waits
    // 32 s, attempts 6 and 9 both wait 64 s.
    EXPECT_EQ(MediationAdManager::RetryDelay(1), 2);
    EXPECT_EQ(MediationAdManager::RetryDelay(5), 32);
    EXPECT_EQ(MediationAdManager::RetryDelay(6), 64);
    EXPECT_EQ(MediationAdManager::RetryDelay(9), 64);

    // Three loads fail and the fourth succeeds, which makes four requests with gaps of 2, 4 and 8
    // s. Those 14 s fit into the 16 s of frames below.
    Configure("fail:3", "0");
    const std::string unit = "0123456789abcdef";
    // When each load was asked for: the gaps are the back-off (plus the frame the failure takes).
    std::vector<double> loadTimes;
    for (int frame = 0; frame < 16 * 50; ++frame) {
        world.Frame(0.02f);
        if (Sdk().LoadsRequested(unit) > static_cast<int>(loadTimes.size())) loadTimes.push_back(engine::Time::RealtimeSinceStart());
    }
    ASSERT_EQ(loadTimes.size(), 4u);
    const double backOff[] = {2, 4, 8};
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(loadTimes[i + 1] - loadTimes[i], backOff[i]);
        // The slack of 0.07 s covers three frames of 0.02 s and a little rounding.
        EXPECT_LE(loadTimes[i + 1] - loadTimes[i], backOff[i] + 0.07);
    }
    EXPECT_TRUE(Sdk().IsRewardedAdReady(unit));
    EXPECT_EQ(Module().retryAttempt, 0);
    EXPECT_TRUE(engine::Log::Contains("激励视频广告加载失败No Fill"));

    engine::AdFill failOnce;
    engine::AdFill::Parse("fail:1", failOnce);
    // The video that is already loaded can still be shown; the new fill meets the load requested
    // when it closes.
    Sdk().SetFill(failOnce);
    ADManager::Instance().ShowVideoAd(nullptr);
    Sdk().FinishCountdown();
    Sdk().CloseShowingAd();
    Seconds(0.1);
    EXPECT_EQ(Module().retryAttempt, 1);
    const int loads = Sdk().LoadsRequested(unit);
    // Together with the 0.1 s above this is 1.9 s, just short of the 2 s delay; the next 0.2 s
    // passes it.
    Seconds(1.8);
    EXPECT_EQ(Sdk().LoadsRequested(unit), loads);
    Seconds(0.2);
    EXPECT_EQ(Sdk().LoadsRequested(unit), loads + 1);  // 2 s again, not 16
}

TEST_F(AdvertisingTest, InterstitialShowsOnDemandAndTheBannerStaysAfterwards) {
    const std::string banner = "00112233445566ff";
    Seconds(1);
    EXPECT_FALSE(Sdk().IsBannerVisible(banner));
    EXPECT_EQ(Sdk().BannerExtraParameter(banner, "adaptive_banner"), "true");
    ADManager::Instance().ShowInterAd();
    EXPECT_EQ(Sdk().ShowingKind(), SimulatedAdProvider::Kind::Interstitial);
    EXPECT_TRUE(engine::Log::Contains("显示插屏广告"));
    EXPECT_TRUE(engine::Log::Contains("测试-播放广告!!!"));
    // The banner was hidden before the interstitial was requested and must now stay visible, even
    // when the next request finds nothing loaded.
    EXPECT_TRUE(Sdk().IsBannerVisible(banner));
    Sdk().CloseShowingAd();
    Seconds(0.1);
    EXPECT_FALSE(Sdk().ShowingKind());
    EXPECT_FALSE(Sdk().IsInterstitialReady("fedcba9876543210"));
    ADManager::Instance().ShowInterAd();  // the next one is still loading
    EXPECT_TRUE(engine::Log::Contains("插屏广告还未加载完成"));
    EXPECT_TRUE(Sdk().IsBannerVisible(banner));
    Seconds(0.6);
    EXPECT_TRUE(Sdk().IsInterstitialReady("fedcba9876543210"));
}

TEST_F(AdvertisingTest, InterstitialLoadFailureLogsTheServiceError) {
    Configure("never", "0");
    // Short enough that just the first failure is counted.
    Seconds(0.1);
    EXPECT_TRUE(engine::Log::Contains("插屏广告加载失败Error:No Fill错误码：204+++simulated network: no fill"));
    EXPECT_EQ(Module().InterstitialRetryAttempt, 1);
}

TEST_F(AdvertisingTest, HostPlatformHooksDoNothingButDelayTheirCallback) {
    GM::Instance()->gameSetting.tarvo_interAdId = "abcdefghij01234567";
    TarvoAdModule module;
    module.Init();
    EXPECT_EQ(Tarvo::Instance().interAdId, "abcdefghij01234567");
    int called = 0;
    // Both callbacks raise the same counter, so the final count of 1 also shows that Share did not
    // run its own.
    Tarvo::Instance().Share([&] { ++called; });
    EXPECT_TRUE(engine::Log::Contains("开始确认登录"));
    Tarvo::Instance().DelayCallback([&] { ++called; });
    // Four frames must not be enough and two more must be, which puts the delay between 0.08 and
    // 0.12 s.
    Seconds(0.08);
    EXPECT_EQ(called, 0);
    Seconds(0.04);
    EXPECT_EQ(called, 1);
}

TEST_F(AdvertisingTest, AdPageCountsDownAboveEveryPageAndItsCloseButtonDecidesTheReward) {
    Seconds(1);
    GameObject* page = world.FindByPath("AdProvider/Fullscreen");
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->activeSelf());
    EXPECT_EQ(world.FindByName("AdProvider")->GetComponent<ui::Canvas>()->sortingOrder, engine::AdPage::kSortingOrder);
    auto* closeButton = world.FindByPath("AdProvider/Fullscreen/CloseButton")->GetComponent<ui::Button>();
    auto* seconds = world.FindByPath("AdProvider/Fullscreen/Countdown/Seconds")->GetComponent<ui::Text>();

    ADManager::Instance().ShowVideoAd([&] { rewards.push_back("early"); });
    Seconds(2.5);
    EXPECT_TRUE(page->activeSelf());
    // With 2.5 s left the page shows 3, not 2.
    EXPECT_EQ(seconds->text, "3");
    closeButton->Press();  // before the countdown ends
    // Also gives the next video its 0.5 s to load, so the request below has one to show.
    Seconds(1);
    EXPECT_FALSE(page->activeSelf());
    EXPECT_TRUE(rewards.empty());

    ADManager::Instance().ShowVideoAd([&] { rewards.push_back("watched"); });
    Seconds(5.1);
    EXPECT_FALSE(world.FindByPath("AdProvider/Fullscreen/Countdown")->activeSelf());
    // rfind with position 0 tests for a prefix, so text after it may vary.
    EXPECT_EQ(world.FindByPath("AdProvider/Fullscreen/Status")->GetComponent<ui::Text>()->text.rfind("Reward earned!", 0), 0u);
    closeButton->Press();
    Seconds(0.1);
    EXPECT_EQ(rewards, std::vector<std::string>{"watched"});
}

TEST_F(AdvertisingTest, FinishAtOnceGrantsTheRewardWithoutAPage) {
    // Set before Configure, which starts the module with the settings as they stand.
    GM::Instance()->gameSetting.values["ad_finishAtOnce"] = "true";
    Configure("always", "0");
    Seconds(0.1);
    ADManager::Instance().ShowVideoAd([&] { rewards.push_back("fast"); });
    // Three frames, far less than the usual five-second countdown.
    Seconds(0.05);
    EXPECT_EQ(rewards, std::vector<std::string>{"fast"});
    EXPECT_FALSE(world.FindByPath("AdProvider/Fullscreen")->activeSelf());
}
