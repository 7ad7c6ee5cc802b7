// Asset group manifests, which may come from a remote server: any bytes parse or are refused.
#include <string_view>

#include "engine/assets/AssetManifest.h"
#include "tests/fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::SetUpOnce();
    auto manifest = engine::AssetManifest::Parse(fuzz::Text(data, size), "fuzz manifest");
    if (manifest && !engine::AssetManifest::Parse(manifest->ToJson(), "fuzz manifest again")) __builtin_trap();
    return 0;
}
