/*
 * Simulates ads on timers: Load starts a clock, Tick completes it, and Show uses up the ready ad,
 * so another load must come before the next show. Listeners are not called from these methods
 * directly; their calls are queued and delivered at the end of a Tick, so nothing is reported
 * unless Tick keeps running. A component on a persistent object calls it each frame, and the page
 * hangs on the same object. Only one full-screen ad shows at a time, with the master volume at
 * zero until EndShow or the destructor puts it back.
 */
#include "engine/services/AdProvider.h"

#include <algorithm>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/services/AdPage.h"

namespace engine {
namespace {

// Returns a reference so that the constructor and destructor can assign the pointer through it.
SimulatedAdProvider*& CurrentStore() {
    static SimulatedAdProvider* current = nullptr;
    return current;
}

double Now() { return Time::RealtimeSinceStart(); }

const char* KindName(SimulatedAdProvider::Kind kind) {
    return kind == SimulatedAdProvider::Kind::Rewarded ? "rewarded" : "interstitial";
}

// Ticks its provider once per frame; lives on the provider's persistent object.
class AdProviderTicker : public Component {
public:
    SimulatedAdProvider* provider = nullptr;
    void Update() override {
        if (provider) provider->Tick();
    }
};

// A new fill is applied before the action, and bad fill text throws before either takes effect.
// The answer gives the state right after the action, while the listeners hear of it only from
// Tick.
nlohmann::json HandleAdCommand(const nlohmann::json& request) {
    SimulatedAdProvider* p = SimulatedAdProvider::Current();
    if (!p) throw std::runtime_error("no ad provider is running");
    if (request.contains("fill")) {
        AdFill fill;
        if (!AdFill::Parse(request.at("fill").get<std::string>(), fill))
            throw std::runtime_error("fill is \"always\", \"never\" or \"fail:N\"");
        p->SetFill(fill);
    }
    const std::string action = request.value("action", "");
    if (action == "show")
        p->ShowFirstReady(request.value("kind", "rewarded") == "interstitial" ? SimulatedAdProvider::Kind::Interstitial
                                                                              : SimulatedAdProvider::Kind::Rewarded);
    else if (action == "finish")
        p->FinishCountdown();
    else if (action == "close")
        p->CloseShowingAd();
    else if (action == "click")
        p->ClickShowingAd();
    else if (!action.empty())
        throw std::runtime_error("action is \"show\", \"finish\", \"close\" or \"click\"");
    nlohmann::json answer;
    const auto kind = p->ShowingKind();
    answer["showing"] = kind ? nlohmann::json(KindName(*kind)) : nlohmann::json(nullptr);
    answer["secondsLeft"] = p->SecondsLeft();
    answer["rewardEarned"] = p->RewardEarned();
    return answer;
}

}  // namespace

bool AdFill::Parse(const std::string& text, AdFill& fill) {
    if (text == "always") {
        fill = {Mode::Always, 0};
        return true;
    }
    if (text == "never") {
        fill = {Mode::Never, 0};
        return true;
    }
    if (text.rfind("fail:", 0) == 0) {
        try {
            std::size_t used = 0;
            const int n = std::stoi(text.substr(5), &used);
            // The number must take up all the rest of the text: "fail:3" uses 1 of 1 characters
            // and passes, "fail:3x" uses 1 of 2 and is refused. With no digits, or a value too
            // large for int, stoi throws and the result is also false.
            if (n >= 0 && used == text.size() - 5) {
                fill = {Mode::FailThenFill, n};
                return true;
            }
        } catch (const std::exception&) {
        }
    }
    return false;
}

SimulatedAdProvider::SimulatedAdProvider(AdSettings settings) : settings_(std::move(settings)) {
    CurrentStore() = this;
    RegisterAutomationCommand("ad", HandleAdCommand);
}

// A show still running has muted the game, so its volume is restored here. The host goes at once
// because its ticker holds a plain pointer to this provider. The current pointer is cleared only
// if it is still this one, which leaves a newer provider in place.
SimulatedAdProvider::~SimulatedAdProvider() {
    if (showing_) AudioDevice::SetMasterVolume(volumeBeforeShow_);
    if (host_) World::Current().DestroyImmediate(host_.Get());
    if (CurrentStore() == this) CurrentStore() = nullptr;
}

SimulatedAdProvider* SimulatedAdProvider::Current() { return CurrentStore(); }

// Does nothing until a world exists, so the methods that need the host call this again each time
// instead of relying on the constructor.
void SimulatedAdProvider::EnsureHost() {
    if (host_ || !World::HasCurrent()) return;
    GameObject* host = GameObject::Create("AdProvider");
    host->DontDestroyOnLoad();
    host->AddComponent<AdProviderTicker>()->provider = this;
    page_ = AdPage::Create(host, *this);
    host_ = host;
}

void SimulatedAdProvider::Notify(std::function<void()> notification) {
    EnsureHost();
    notifications_.push_back(std::move(notification));
}

void SimulatedAdProvider::InitializeSdk() {
    if (sdkKey_.empty()) Log::Info("The ad SDK key setting is empty; the simulated ads run anyway");
    // The flag is set inside the notification, so IsInitialized and the ready checks stay false
    // until a Tick delivers it.
    Notify([this] {
        initialized_ = true;
        if (onSdkInitialized) onSdkInitialized();
    });
}

void SimulatedAdProvider::Load(Kind kind, const std::string& unit) {
    // try_emplace leaves a known unit untouched, so its remaining failures carry over from load to
    // load and only a new unit takes the count from the settings.
    auto [it, created] = units_.try_emplace({kind, unit});
    Unit& u = it->second;
    if (created) u.failuresLeft = settings_.fill.failures;
    if (u.loading || u.ready) return;  // one ad of a unit is loaded at a time
    ++u.loads;
    u.loading = true;
    u.loadDoneAt = Now() + settings_.loadSeconds;
    EnsureHost();
}

void SimulatedAdProvider::FinishLoad(Kind kind, const std::string& unit, Unit& u) {
    u.loading = false;
    const AdFill& fill = settings_.fill;
    bool fills = fill.mode == AdFill::Mode::Always;
    // With "fail:2" a unit's first two loads take failuresLeft from 2 to 1 to 0 and fail; the
    // third finds 0 and fills.
    if (fill.mode == AdFill::Mode::FailThenFill) {
        fills = u.failuresLeft <= 0;
        if (!fills) --u.failuresLeft;
    }
    Listeners& l = ListenersOf(kind);
    if (fills) {
        u.ready = true;
        // The listener set is captured by reference, so the callback installed at delivery time is
        // the one called; the unit name is copied because the caller's string may be gone by then.
        Notify([&l, unit] {
            if (l.loaded) l.loaded(unit);
        });
        return;
    }
    AdError error{204, "No Fill", "simulated network: no fill"};
    Notify([&l, unit, error] {
        if (l.loadFailed) l.loadFailed(unit, error);
    });
}

bool SimulatedAdProvider::IsReady(Kind kind, const std::string& unit) const {
    auto it = units_.find({kind, unit});
    return initialized_ && it != units_.end() && it->second.ready;
}

void SimulatedAdProvider::Show(Kind kind, const std::string& unit) {
    Listeners& l = ListenersOf(kind);
    // A refused show changes no state: the ready ad stays ready and the one on screen goes on. The
    // caller learns of it through displayFailed.
    if (!IsReady(kind, unit) || showing_) {
        AdError error{-23, showing_ ? "Another ad is showing" : "Ad not ready", ""};
        Notify([&l, unit, error] {
            if (l.displayFailed) l.displayFailed(unit, error);
        });
        return;
    }
    units_[{kind, unit}].ready = false;
    // A rewarded video shown at 20 s with 5 s of video earns its reward at 25 s. An interstitial
    // starts as earned, which keeps SecondsLeft at 0 and makes Tick leave it alone.
    showing_ = Showing{kind, unit, kind == Kind::Rewarded ? Now() + settings_.videoSeconds : Now(), kind != Kind::Rewarded};
    // A full-screen ad takes over the sound, as it would on a phone.
    volumeBeforeShow_ = AudioDevice::MasterVolume();
    AudioDevice::SetMasterVolume(0);
    Notify([&l, unit] {
        if (l.displayed) l.displayed(unit);
        if (l.revenuePaid) l.revenuePaid(unit);
    });
    // Ends the show before any page opens. The queue then holds displayed, revenuePaid,
    // receivedReward (rewarded only) and hidden, so listeners get the usual order in a single
    // Tick.
    if (settings_.finishAtOnce) {
        FinishCountdown();
        CloseShowingAd();
        return;
    }
    EnsureHost();
    // Without a page the ad still counts as showing, and CloseShowingAd can end it.
    if (!page_) return;
    if (kind == Kind::Rewarded)
        page_->OpenRewarded(settings_.videoSeconds);
    else
        page_->OpenInterstitial();
}

std::optional<SimulatedAdProvider::Kind> SimulatedAdProvider::ShowingKind() const {
    return showing_ ? std::optional<Kind>(showing_->kind) : std::nullopt;
}

double SimulatedAdProvider::SecondsLeft() const {
    if (!showing_ || showing_->rewardEarned) return 0;
    // The time can pass rewardAt before Tick sets the flag, so the difference is held at 0.
    return std::max(0.0, showing_->rewardAt - Now());
}

bool SimulatedAdProvider::RewardEarned() const { return showing_ && showing_->kind == Kind::Rewarded && showing_->rewardEarned; }

void SimulatedAdProvider::FinishCountdown() {
    if (!showing_) return;
    // Only moves the time earlier: with rewardAt 25 it becomes 22 when called at 22, and stays 25
    // when called at 26.
    showing_->rewardAt = std::min(showing_->rewardAt, Now());
    showing_->rewardEarned = true;
}

void SimulatedAdProvider::CloseShowingAd() {
    if (!showing_) return;
    EndShow(showing_->kind == Kind::Rewarded && showing_->rewardEarned);
}

void SimulatedAdProvider::ClickShowingAd() {
    if (!showing_) return;
    Listeners& l = ListenersOf(showing_->kind);
    Notify([&l, unit = showing_->unit] {
        if (l.clicked) l.clicked(unit);
    });
}

void SimulatedAdProvider::EndShow(bool grantReward) {
    Listeners& l = ListenersOf(showing_->kind);
    // The name is copied before reset destroys the showing record it lives in. Clearing the record
    // before the listeners run lets a hidden callback show the next ad.
    const std::string unit = showing_->unit;
    showing_.reset();
    AudioDevice::SetMasterVolume(volumeBeforeShow_);
    if (page_) page_->Close();
    Notify([&l, unit, grantReward] {
        if (grantReward && l.receivedReward) l.receivedReward(unit);
        if (l.hidden) l.hidden(unit);
    });
}

// Creates the entry or changes its position; a strip already on screen is not updated until the
// next ShowBanner. The two setters below also create the entry when it is missing, with the
// default bottom position.
void SimulatedAdProvider::CreateBanner(const std::string& unit, BannerPosition position) { banners_[unit].position = position; }

void SimulatedAdProvider::SetBannerExtraParameter(const std::string& unit, const std::string& key, const std::string& value) {
    banners_[unit].extras[key] = value;
}

void SimulatedAdProvider::SetBannerBackgroundColor(const std::string& unit, Color color) { banners_[unit].background = color; }

void SimulatedAdProvider::ShowBanner(const std::string& unit) {
    auto it = banners_.find(unit);
    if (it == banners_.end()) {
        Log::Warning("Banner \"", unit, "\" shown before it was created");
        return;
    }
    it->second.visible = true;
    EnsureHost();
    if (page_) page_->ShowBanner(true, it->second.position == BannerPosition::BottomCenter, it->second.background);
}

void SimulatedAdProvider::HideBanner(const std::string& unit) {
    auto it = banners_.find(unit);
    if (it == banners_.end()) return;
    it->second.visible = false;
    if (page_) page_->ShowBanner(false, it->second.position == BannerPosition::BottomCenter, it->second.background);
}

bool SimulatedAdProvider::IsBannerVisible(const std::string& unit) const {
    auto it = banners_.find(unit);
    return it != banners_.end() && it->second.visible;
}

std::string SimulatedAdProvider::BannerExtraParameter(const std::string& unit, const std::string& key) const {
    auto it = banners_.find(unit);
    if (it == banners_.end()) return {};
    auto e = it->second.extras.find(key);
    return e != it->second.extras.end() ? e->second : std::string();
}

void SimulatedAdProvider::SetFill(const AdFill& fill) {
    settings_.fill = fill;
    // Units seen before get the new count here; later ones take it from the settings when first
    // loaded.
    for (auto& [key, u] : units_) u.failuresLeft = fill.failures;
}

void SimulatedAdProvider::ShowFirstReady(Kind kind) {
    // The map is ordered by kind and then unit name, so among several ready ads the lowest name
    // wins.
    for (const auto& [key, u] : units_) {
        if (key.first == kind && u.ready) {
            Show(kind, key.second);
            return;
        }
    }
    Log::Warning("No ", KindName(kind), " ad is ready to show");
}

int SimulatedAdProvider::LoadsRequested(const std::string& unit, Kind kind) const {
    auto it = units_.find({kind, unit});
    return it != units_.end() ? it->second.loads : 0;
}

// The order matters: the reward is marked before the page update, so the page gets 0 seconds and
// the earned flag in the same frame, and loads finish before delivery, so their listeners are
// called in this Tick.
void SimulatedAdProvider::Tick() {
    const double now = Now();
    for (auto& [key, u] : units_)
        if (u.loading && now >= u.loadDoneAt) FinishLoad(key.first, key.second, u);
    if (showing_ && !showing_->rewardEarned && now >= showing_->rewardAt) showing_->rewardEarned = true;
    if (showing_ && showing_->kind == Kind::Rewarded && page_) page_->SetCountdown(SecondsLeft(), RewardEarned());
    // The queue is moved out first because a callback may add to it, for example by showing
    // another ad. Such additions wait for the next Tick, and the loop never walks a vector that is
    // growing.
    auto due = std::move(notifications_);
    notifications_.clear();
    for (auto& n : due) n();
}

}  // namespace engine
