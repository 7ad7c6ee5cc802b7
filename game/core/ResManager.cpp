/*
 * Starts scene loads through the back end that loadType selects and hands the caller an operation
 * to wait on. The asset-group loader supplies its own operation; for the engine's scene manager
 * one is built here and completed from a scene-loaded hook.
 */
#include "game/core/ResManager.h"

#include "engine/scene/Template.h"
#include "engine/scene/World.h"

namespace knockabout {
namespace {

// The engine's scene manager: the load happens at the end of the frame; done once it has.
std::shared_ptr<AsyncOpBase> LoadThroughEngine(const std::string& name) {
    // Checked before the hook is added: for a scene that cannot load, the hook would never fire
    // and the operation would never finish.
    if (!Templates::LoadScene(name)) return AsyncOp<bool>::Failed("scene \"" + name + "\" cannot be loaded");
    auto op = std::make_shared<AsyncOp<bool>>();
    World& world = World::Current();
    std::string scene = Templates::SceneName(name);
    // The hook's id is known only after registration, yet the callback needs it to remove itself,
    // so both share this heap cell.
    auto hook = std::make_shared<std::uint64_t>(0);
    *hook = world.AddSceneLoadedHook([op, scene, hook, &world](const std::string& loaded, const nlohmann::json&) {
        if (loaded != scene) return;
        world.RemoveHook(*hook);
        op->Complete(true);
    });
    world.LoadScene(name);
    return op;
}

}  // namespace

std::shared_ptr<AsyncOpBase> ResManager::LoadSceneAsync(const std::string& name) {
    std::shared_ptr<AsyncOpBase> op;
    switch (loadType) {
        case LoadType::HostSdk:
            op = AssetLoader::Instance().LoadSceneAsync(name, true);
            break;
        case LoadType::EngineAssets:
            op = LoadThroughEngine(name);
            break;
        default:
            op = AsyncOp<bool>::Failed("no scene loader for load type " + std::to_string(static_cast<int>(loadType)));
            break;
    }
    // Only an operation that is already finished is logged here; a scene load that fails later is
    // reported through the returned operation alone.
    if (op->IsDone()) LogFailure(name, *op);
    return op;
}

void ResManager::LogFailure(const std::string& key, const AsyncOpBase& op) {
    if (!op.Succeeded()) Log::Error("ResManager: ", key, ": ", op.Error());
}

}  // namespace knockabout
