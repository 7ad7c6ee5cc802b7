#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/scene/Object.h"

namespace engine {

class GameObject;
class AdPage;

// Why a load or a show failed, as the mediation service reports it.
struct AdError {
    int code = 0;
    std::string message;
    std::string details;  // per-network failure details, joined
};

// How often a load fills: "always", "never", or "fail:N" (the next N loads of each ad unit fail,
// later ones fill).
struct AdFill {
    enum class Mode { Always, Never, FailThenFill };
    Mode mode = Mode::Always;
    int failures = 0;  // FailThenFill: N
    // False (and the fill unchanged) for any other text.
    static bool Parse(const std::string& text, AdFill& fill);
};

struct AdSettings {
    AdFill fill;
    double loadSeconds = 1;   // real seconds a load takes
    double videoSeconds = 5;  // real seconds a rewarded video runs before its reward is earned
    bool finishAtOnce = false;  // shows end at once, rewards granted, without a page (fast headless runs)
};

enum class BannerPosition { TopCenter, BottomCenter };

// A stand-in for the ad-mediation service, with its operations and notifications. It really
// shows ads: a full-screen page above every other page (a rewarded video with a countdown, then
// a close button that grants the reward; closing earlier grants nothing; an interstitial with a
// close button) and a banner strip. Notifications arrive on the main thread in a later frame,
// and all timing runs on unscaled time so slow motion does not stretch an ad.
class SimulatedAdProvider {
public:
    enum class Kind { Rewarded, Interstitial };

    struct Listeners {
        std::function<void(const std::string& unit)> loaded;
        std::function<void(const std::string& unit, const AdError&)> loadFailed;
        std::function<void(const std::string& unit)> displayed;
        std::function<void(const std::string& unit)> clicked;
        std::function<void(const std::string& unit)> revenuePaid;
        std::function<void(const std::string& unit)> hidden;
        std::function<void(const std::string& unit, const AdError&)> displayFailed;
        std::function<void(const std::string& unit)> receivedReward;  // rewarded videos only
    };

    explicit SimulatedAdProvider(AdSettings settings = {});
    ~SimulatedAdProvider();
    SimulatedAdProvider(const SimulatedAdProvider&) = delete;
    SimulatedAdProvider& operator=(const SimulatedAdProvider&) = delete;

    // The provider the automation driver's "ad" command talks to: the one created last.
    static SimulatedAdProvider* Current();

    std::function<void()> onSdkInitialized;
    Listeners rewarded;
    Listeners interstitial;

    void SetSdkKey(std::string key) { sdkKey_ = std::move(key); }
    void SetUserId(std::string id) { userId_ = std::move(id); }
    void InitializeSdk();
    bool IsInitialized() const { return initialized_; }

    void LoadRewardedAd(const std::string& unit) { Load(Kind::Rewarded, unit); }
    bool IsRewardedAdReady(const std::string& unit) const { return IsReady(Kind::Rewarded, unit); }
    void ShowRewardedAd(const std::string& unit) { Show(Kind::Rewarded, unit); }
    void LoadInterstitial(const std::string& unit) { Load(Kind::Interstitial, unit); }
    bool IsInterstitialReady(const std::string& unit) const { return IsReady(Kind::Interstitial, unit); }
    void ShowInterstitial(const std::string& unit) { Show(Kind::Interstitial, unit); }

    void CreateBanner(const std::string& unit, BannerPosition position);
    void SetBannerExtraParameter(const std::string& unit, const std::string& key, const std::string& value);
    void SetBannerBackgroundColor(const std::string& unit, Color color);
    void ShowBanner(const std::string& unit);
    void HideBanner(const std::string& unit);
    bool IsBannerVisible(const std::string& unit) const;
    std::string BannerExtraParameter(const std::string& unit, const std::string& key) const;

    const AdSettings& settings() const { return settings_; }
    // From the next load on; "fail:N" counts N failures afresh for every unit.
    void SetFill(const AdFill& fill);
    // Shows whichever ad of that kind is ready (the driver's "show", for trying the page by hand).
    void ShowFirstReady(Kind kind);
    // Loads started so far, per ad unit (a load asked for while one runs or is ready starts none).
    int LoadsRequested(const std::string& unit, Kind kind = Kind::Rewarded) const;

    // The full-screen ad on screen, if any.
    std::optional<Kind> ShowingKind() const;
    // Real seconds until a showing video's reward is earned (0 once earned or for interstitials).
    double SecondsLeft() const;
    bool RewardEarned() const;
    // Ends the countdown now (the driver's "skip" for headless runs).
    void FinishCountdown();
    // The player closes the showing ad: the reward first when it was earned, then hidden.
    void CloseShowingAd();
    // The player taps the ad itself.
    void ClickShowingAd();

    // Advances loads, countdowns and notifications; runs every frame on the provider's own
    // persistent object, and tests without a frame loop may call it themselves.
    void Tick();

private:
    struct Unit {
        int failuresLeft = 0;
        bool loading = false;
        bool ready = false;
        double loadDoneAt = 0;
        int loads = 0;
    };
    struct Banner {
        BannerPosition position = BannerPosition::BottomCenter;
        Color background;
        bool visible = false;
        std::map<std::string, std::string> extras;
    };
    struct Showing {
        Kind kind;
        std::string unit;
        double rewardAt = 0;  // unscaled time the reward is earned
        bool rewardEarned = false;
    };

    void Load(Kind kind, const std::string& unit);
    bool IsReady(Kind kind, const std::string& unit) const;
    void Show(Kind kind, const std::string& unit);
    void FinishLoad(Kind kind, const std::string& unit, Unit& u);
    Listeners& ListenersOf(Kind kind) { return kind == Kind::Rewarded ? rewarded : interstitial; }
    void Notify(std::function<void()> notification);
    void EnsureHost();
    void EndShow(bool rewarded);

    AdSettings settings_;
    std::string sdkKey_, userId_;
    bool initialized_ = false;
    std::map<std::pair<Kind, std::string>, Unit> units_;
    std::map<std::string, Banner> banners_;
    std::optional<Showing> showing_;
    std::vector<std::function<void()>> notifications_;
    Ref<GameObject> host_;
    Ref<AdPage> page_;
    float volumeBeforeShow_ = 1;
};

}  // namespace engine
