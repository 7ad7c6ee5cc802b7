#pragma once
#include <memory>
#include <string>

#include "engine/assets/AssetLoader.h"
#include "game/core/Common.h"
#include "game/core/LoadType.h"
#include "game/core/Singleton.h"

namespace knockabout {

// Loads one asset or one scene through the back end `loadType` names. Nothing in the game changes
// it, so every load goes through the asset-group loader.
class ResManager : public Singleton<ResManager> {
public:
    LoadType loadType = LoadType::HostSdk;

    // Done with the asset, or failed (null result, reason logged) when it cannot be loaded; an
    // unknown back end completes with none.
    template <class T>
    std::shared_ptr<AsyncOp<std::shared_ptr<const T>>> LoadAssetAsync(const std::string& key);
    // Single mode, activated on load: done once the scene has replaced all loaded scenes.
    std::shared_ptr<AsyncOpBase> LoadSceneAsync(const std::string& name);

private:
    static void LogFailure(const std::string& key, const AsyncOpBase& op);
};

template <class T>
std::shared_ptr<AsyncOp<std::shared_ptr<const T>>> ResManager::LoadAssetAsync(const std::string& key) {
    using Op = AsyncOp<std::shared_ptr<const T>>;
    std::shared_ptr<Op> op;
    switch (loadType) {
        case LoadType::HostSdk:
            op = AssetLoader::Instance().LoadAssetAsync<T>(key, true);
            break;
        case LoadType::EngineAssets:
            if (auto asset = T::Load(key))
                op = Op::Completed(std::move(asset));
            else
                op = Op::Failed("asset \"" + key + "\" cannot be loaded");
            break;
        default:
            return Op::Completed(nullptr);
    }
    op->Then([key](const Op& done) { LogFailure(key, done); });
    return op;
}

}  // namespace knockabout
