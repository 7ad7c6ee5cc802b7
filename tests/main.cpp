#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/assets/AssetPaths.h"
#include "engine/core/LeakCheck.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
    engine::KeepGlDriverForLeakCheck();
    ::testing::InitGoogleTest(&argc, argv);
    // Tests are quiet unless they fail; KNOCKABOUT_TEST_LOG=1 prints the game's log lines.
    if (!std::getenv("KNOCKABOUT_TEST_LOG")) engine::Log::SetPrintLevel(engine::LogLevel::Off);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // No test reads or writes the player's own data folder (its asset cache would change what a
    // test loads): a test without a folder of its own gets this empty one.
    auto scratch = std::filesystem::temp_directory_path() / ("knockabout_tests_" + std::to_string(::getpid()));
    engine::AssetPaths::SetDataDir(scratch);
    int result = RUN_ALL_TESTS();
    std::filesystem::remove_all(scratch);
    return result;
}
