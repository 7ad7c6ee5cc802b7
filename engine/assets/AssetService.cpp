/*
 * Hooks downloads and loads into the frame loop through a component on a persistent object.
 * Without a current world no object is created, and queued work waits until something calls Tick.
 */
#include "engine/assets/AssetService.h"

#include "engine/assets/AssetDownloader.h"
#include "engine/assets/AssetLoader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace engine {

void AssetService::EnsureRunning() {
    static Ref<AssetService> running;
    if (running || !World::HasCurrent()) return;
    GameObject* holder = World::Current().CreateObject("AssetService");
    holder->DontDestroyOnLoad();
    running = holder->AddComponent<AssetService>();
}

AssetService::~AssetService() { AssetLoader::Instance().DropPending(); }

void AssetService::Tick() {
    // Downloads go first, so a load queued by a download's callback runs in the same frame.
    AssetDownloader::Instance().Tick();
    AssetLoader::Instance().Tick();
}

KNOCKABOUT_COMPONENT(AssetService) {}

}  // namespace engine
