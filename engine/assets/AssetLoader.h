#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/AsyncOp.h"

namespace engine {

class GameObject;
class Transform;

// A template loaded by address; the game instantiates it as often as it likes.
struct TemplateAsset {
    std::string address;
    std::shared_ptr<const nlohmann::json> definition;

    GameObject* Instantiate(Transform* parent = nullptr) const;
    // Null (logged with the address) when it is missing or broken.
    static std::shared_ptr<const TemplateAsset> Load(const std::string& address);
};

// A scene being read, with the templates it names, ahead of replacing the loaded scenes.
class SceneLoadOp : public AsyncOpBase {
public:
    SceneLoadOp(std::string nameOrAddress, bool activateOnLoad)
        : scene_(std::move(nameOrAddress)), activateOnLoad_(activateOnLoad) {}

    const std::string& scene() const { return scene_; }
    // Everything is read; the scene can be activated.
    bool IsLoaded() const { return loaded_; }
    // Replaces the loaded scenes (single mode) at the end of the frame; once loaded, or as soon as
    // it is when called earlier.
    void Activate();
    bool IsActivated() const { return activated_; }

    // One step of work; false once nothing is left to do.
    bool Advance();

private:
    bool Read();
    void Preload();
    void CollectTemplates(const nlohmann::json& definition);
    void UpdatePercent();

    std::string scene_;
    bool activateOnLoad_;
    bool read_ = false;
    bool loaded_ = false;
    bool activateRequested_ = false;
    bool activationSent_ = false;
    bool activated_ = false;
    std::deque<std::string> toLoad_;
    std::set<std::string> seen_;
    std::size_t preloaded_ = 0;
};

// The resource loader behind addressed loads: assets and scenes by address, from the download
// cache first and the asset folder after it. Loads finish on a later frame, on the main thread.
// An asset type T offers `static std::shared_ptr<const T> Load(const std::string& address)`.
class AssetLoader {
public:
    static AssetLoader& Instance();

    // With `useCache` one address gives the same object until the cache is cleared.
    template <class T>
    std::shared_ptr<AsyncOp<std::shared_ptr<const T>>> LoadAssetAsync(const std::string& address, bool useCache = true);
    // Single mode: the loaded scene replaces every scene object that is not persistent.
    // Without `activateOnLoad` the operation is done once loaded and waits for Activate();
    // with it, once the scene is in place.
    std::shared_ptr<SceneLoadOp> LoadSceneAsync(const std::string& nameOrAddress, bool activateOnLoad);

    void ClearCache() { cache_.clear(); }
    void Tick();
    // Forgets the loads still under way: their world is gone, and what they would make must not
    // turn up in the next one.
    void DropPending();

private:
    using Key = std::pair<std::type_index, std::string>;

    void Enqueue(std::function<void()> job);

    std::vector<std::function<void()>> pending_;
    std::vector<std::shared_ptr<SceneLoadOp>> scenes_;
    std::map<Key, std::shared_ptr<const void>> cache_;
};

template <class T>
std::shared_ptr<AsyncOp<std::shared_ptr<const T>>> AssetLoader::LoadAssetAsync(const std::string& address,
                                                                               bool useCache) {
    auto op = std::make_shared<AsyncOp<std::shared_ptr<const T>>>();
    Enqueue([this, op, address, useCache] {
        Key key{typeid(T), address};
        if (useCache) {
            if (auto hit = cache_.find(key); hit != cache_.end())
                return op->Complete(std::static_pointer_cast<const T>(hit->second));
        }
        std::shared_ptr<const T> asset = T::Load(address);
        if (!asset) return op->Fail("asset \"" + address + "\" cannot be loaded");
        if (useCache) cache_[key] = asset;
        op->Complete(std::move(asset));
    });
    return op;
}

}  // namespace engine
