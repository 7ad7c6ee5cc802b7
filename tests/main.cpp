#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests are quiet unless they fail; KNOCKABOUT_TEST_LOG=1 prints the game's log lines.
    if (!std::getenv("KNOCKABOUT_TEST_LOG")) engine::Log::SetPrintLevel(engine::LogLevel::Off);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return RUN_ALL_TESTS();
}
