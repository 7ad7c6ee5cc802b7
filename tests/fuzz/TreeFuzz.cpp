// Behaviour trees: any JSON becomes a tree whose bad nodes fail when they run.
#include <nlohmann/json.hpp>

#include "engine/bt/BehaviourTreeAsset.h"
#include "engine/scene/World.h"
#include "tests/fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::SetUpOnce();
    nlohmann::json definition = nlohmann::json::parse(fuzz::Text(data, size), nullptr, false);
    if (definition.is_discarded()) return 0;
    engine::World world;
    auto asset = engine::BehaviourTreeAsset::FromJson(std::move(definition), "fuzz tree");
    if (!asset) return 0;
    engine::GameObject* owner = world.CreateObject("owner");
    if (auto tree = asset->Instantiate(owner))
        for (int i = 0; i < 3; ++i) tree->Tick(0.02f);
    return 0;
}
