// Templates and scenes: any JSON builds what it can into a world, logs the rest, and never
// overflows the stack or throws.
#include <nlohmann/json.hpp>

#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "tests/fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::SetUpOnce();
    nlohmann::json definition = nlohmann::json::parse(fuzz::Text(data, size), nullptr, false);
    if (definition.is_discarded()) return 0;
    engine::World world;
    if (definition.is_object() && definition.contains("objects"))
        engine::Templates::BuildScene(definition, "fuzz scene");
    else
        engine::Templates::Instantiate(definition, nullptr, "fuzz template");
    world.Frame(0.02f);
    return 0;
}
