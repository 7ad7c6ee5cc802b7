/*
 * Turns addresses into templates and scenes over several frames. Asset loads wait as jobs in a
 * queue and scene loads as operations in a list; a Tick runs the queued jobs, then moves the
 * scenes on by one step each. A scene load reads the scene file, then the templates it names, a
 * few per frame, and only then asks the World for the switch. Both entry points first add the
 * download cache to the search and start the service that ticks.
 */
#include "engine/assets/AssetLoader.h"

#include <algorithm>

#include "engine/assets/AssetDownloader.h"
#include "engine/assets/AssetService.h"
#include "engine/core/Log.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Templates a scene load reads per frame, so that its progress moves visibly and a big scene
// does not stall one frame.
constexpr std::size_t kTemplatesPerFrame = 4;

}  // namespace

GameObject* TemplateAsset::Instantiate(Transform* parent) const {
    return Templates::Instantiate(*definition, parent, address);
}

std::shared_ptr<const TemplateAsset> TemplateAsset::Load(const std::string& address) {
    auto definition = Templates::Load(address);
    if (!definition) return nullptr;
    return std::make_shared<const TemplateAsset>(TemplateAsset{address, std::move(definition)});
}

// Called too early, this only sets activateRequested_, which Advance looks at once loading ends.
// activationSent_ keeps a second call from asking for the scene twice.
void SceneLoadOp::Activate() {
    activateRequested_ = true;
    if (loaded_ && !activationSent_) {
        World::Current().LoadScene(scene_);
        activationSent_ = true;
    }
}

bool SceneLoadOp::Advance() {
    if (!read_) {
        read_ = true;
        if (!Read()) {
            MarkDone("scene \"" + scene_ + "\" cannot be loaded");
            return false;
        }
    }
    if (!loaded_) {
        Preload();
        if (!toLoad_.empty()) return true;
        loaded_ = true;
        SetPercent(1.0f);
        // Without activation the operation is done here, yet Advance returns true: it stays in the
        // loader's list so that a later Activate can be followed to its end.
        if (activateOnLoad_ || activateRequested_)
            Activate();
        else
            MarkDone({});
        return true;
    }
    if (!activationSent_) return true;
    World& world = World::Current();
    // LoadScene takes effect later, so activation counts once no load is pending and the active
    // scene has this scene's name.
    if (world.SceneLoadPending() || world.ActiveSceneName() != Templates::SceneName(scene_)) return true;
    activated_ = true;
    if (!IsDone()) MarkDone({});
    return false;
}

bool SceneLoadOp::Read() {
    auto definition = Templates::LoadScene(scene_);
    if (!definition) return false;
    CollectTemplates(*definition);
    UpdatePercent();
    return true;
}

void SceneLoadOp::Preload() {
    for (std::size_t i = 0; i < kTemplatesPerFrame && !toLoad_.empty(); ++i) {
        std::string address = std::move(toLoad_.front());
        toLoad_.pop_front();
        ++preloaded_;
        // A missing template is reported here and again when the scene is built; the rest loads.
        if (auto definition = Templates::Load(address)) CollectTemplates(*definition);
    }
    UpdatePercent();
}

// Walks the JSON at every depth, since nested objects can name templates too. seen_ lets each
// address in once, so templates that name each other cannot refill the queue forever.
void SceneLoadOp::CollectTemplates(const nlohmann::json& definition) {
    if (definition.is_object()) {
        if (auto t = definition.find("template"); t != definition.end() && t->is_string()) {
            if (seen_.insert(t->get<std::string>()).second) toLoad_.push_back(t->get<std::string>());
        }
    }
    if (definition.is_object() || definition.is_array())
        for (const auto& value : definition) CollectTemplates(value);
}

void SceneLoadOp::UpdatePercent() {
    // The scene file counts as one step; templates found later add steps, so never go backwards.
    float done = static_cast<float>(1 + preloaded_);
    // With one template found the ratio is 1 / 2 = 0.5. If that one names eight more, it drops to
    // 2 / 10 = 0.2 and the maximum keeps 0.5.
    float total = static_cast<float>(1 + preloaded_ + toLoad_.size());
    SetPercent(std::max(PercentComplete(), done / total));
}

AssetLoader& AssetLoader::Instance() {
    static AssetLoader instance;
    return instance;
}

std::shared_ptr<SceneLoadOp> AssetLoader::LoadSceneAsync(const std::string& nameOrAddress, bool activateOnLoad) {
    AssetDownloader::UseCacheForLoads();
    AssetService::EnsureRunning();
    auto op = std::make_shared<SceneLoadOp>(nameOrAddress, activateOnLoad);
    scenes_.push_back(op);
    return op;
}

void AssetLoader::Enqueue(std::function<void()> job) {
    AssetDownloader::UseCacheForLoads();
    AssetService::EnsureRunning();
    pending_.push_back(std::move(job));
}

void AssetLoader::Tick() {
    std::vector<std::function<void()>> jobs;
    // A job may queue another load; after the swap that one waits for the next tick and cannot
    // disturb this loop.
    jobs.swap(pending_);
    for (auto& job : jobs) {
        // A continuation that throws loses only its own result.
        try {
            job();
        } catch (const std::exception& e) {
            Log::Error("Exception in an asset load continuation: ", e.what());
        }
    }
    // Walking a copy allows finished operations to be erased from scenes_ on the way.
    auto scenes = scenes_;
    for (const auto& scene : scenes) {
        if (!scene->Advance()) scenes_.erase(std::find(scenes_.begin(), scenes_.end(), scene));
    }
}

void AssetLoader::DropPending() {
    pending_.clear();
    scenes_.clear();
}

}  // namespace engine
