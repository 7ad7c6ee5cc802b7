#include <filesystem>
#include <unistd.h>

#include "engine/assets/AssetPaths.h"
#include "engine/core/Log.h"
#include "tests/fuzz/FuzzTarget.h"

namespace fuzz {

void SetUpOnce() {
    static const bool done = [] {
        engine::Log::SetPrintLevel(engine::LogLevel::Off);
        engine::AssetPaths::SetAssetRoot(KNOCKABOUT_ASSETS);
        std::filesystem::path data = std::filesystem::temp_directory_path() / ("knockabout_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(data);
        engine::AssetPaths::SetDataDir(data);
        return true;
    }();
    (void)done;
    engine::Log::Clear();  // the log keeps its lines; a long run must not grow it without end
}

}  // namespace fuzz
