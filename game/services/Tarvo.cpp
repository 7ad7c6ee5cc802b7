/*
 * Sets the downloader's remote root and runs delayed callbacks as routines on the shared
 * RoutineRunner.
 */
#include "game/services/Tarvo.h"

#include "engine/assets/AssetDownloader.h"
#include "engine/core/Log.h"
#include "game/core/Common.h"
#include "game/core/SingletonComponent.h"

namespace knockabout {
namespace {

// Takes the callback by value because the coroutine outlives the call that started it; an empty
// callback is skipped.
Routine CallLater(float seconds, std::function<void()> callback) {
    co_await WaitForSeconds{seconds};
    if (callback) callback();
}

}  // namespace

void Tarvo::Init() { AssetDownloader::Instance().SetRemoteRoot(AssetDownloader::ConfiguredRemoteRoot()); }

void Tarvo::Share(std::function<void()>) { Log::Warning("开始确认登录"); }

void Tarvo::DelayCallback(std::function<void()> callback) {
    RoutineRunner::Instance()->StartRoutine(CallLater(0.1f, std::move(callback)));
}

}  // namespace knockabout
