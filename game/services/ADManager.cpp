/*
 * Forwards interstitial and rewarded-video requests to one ad module, which exists only after
 * Init. Earlier requests are logged and dropped, and a dropped video request also reports an error
 * event.
 */
#include "game/services/ADManager.h"

#include "engine/core/Log.h"
#include "engine/scene/Registry.h"
#include "engine/services/AdProvider.h"
#include "game/core/GM.h"
#include "game/services/Analytics.h"
#include "game/services/MediationAdManager.h"

namespace knockabout {

KNOCKABOUT_SINGLETON(ADManager, &ADManager::Instance) { r.Method("ShowInterAd", &ADManager::ShowInterAd); }

void ADManager::Init() {
    // Must come before the module is made: its constructor copies the ad unit ids that this call
    // fills in.
    MediationAdManager::ReadSettings(GM::Instance()->gameSetting);
    _adModule = std::make_unique<MediationAdManager>();
    _adModule->Init();
}

bool ADManager::AdOnScreen() {
    engine::SimulatedAdProvider* provider = engine::SimulatedAdProvider::Current();
    return provider && provider->ShowingKind().has_value();
}

void ADManager::ShowInterAd() {
    if (!_adModule) {
        Log::Warning("插屏广告请求被忽略：广告模块尚未初始化");
        return;
    }
    _adModule->ShowInterAd();
}

void ADManager::ShowVideoAd(std::function<void()> callback) {
    if (!_adModule) {
        Log::Warning("激励视频广告请求被忽略：广告模块尚未初始化");
        Analytics::VideoError(GM::Instance()->adErrorMessage);
        return;
    }
    // The page's reward runs before the difficulty step, which is taken even when the callback is
    // empty.
    _adModule->ShowVideoAd([callback = std::move(callback)] {
        if (callback) callback();
        GM::Instance()->SetDifficulty(false);
    });
}

}  // namespace knockabout
