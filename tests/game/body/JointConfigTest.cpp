/*
 * Loads the body tuning from the real asset, then from two files written under a temporary asset
 * root: one with a wrongly typed value, one that is broken JSON. Values and log messages are
 * checked after each load. The asset root and the log are shared by the whole process, so the root
 * is saved first and put back at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/AssetPaths.h"
#include "engine/core/Log.h"
#include "game/body/JointConfig.h"

using knockabout::JointConfig;

TEST(JointConfig, AssetHoldsTheTuningAndBadFilesKeepTheDefaults) {
    JointConfig c = JointConfig::Load();
    EXPECT_FLOAT_EQ(c.StepDuration, 0.2f);
    EXPECT_FLOAT_EQ(c.FeetMountForce, 25);
    EXPECT_FLOAT_EQ(c.WaterFaceY, -11.67749f);
    // A fighter at full power (50 + 0.2 x 100 health = 70) may headbutt.
    EXPECT_GT(70 - c.PowerCast_HeadAtk, c.UsePowerMin);

    auto saved = engine::AssetPaths::AssetRoot();
    auto root = std::filesystem::temp_directory_path() / "knockabout_jointconfig_test";
    std::filesystem::create_directories(root / "Resources");
    engine::AssetPaths::SetAssetRoot(root);
    // A bad value costs only its own key: StepHeight becomes 2.5 while PunchForce stays at 50.
    std::ofstream(root / "Resources" / "JointConfig.json") << R"({"PunchForce": "strong", "StepHeight": 2.5})";
    engine::Log::Clear();
    c = JointConfig::Load();
    EXPECT_FLOAT_EQ(c.StepHeight, 2.5f);
    EXPECT_FLOAT_EQ(c.PunchForce, 50);
    EXPECT_TRUE(engine::Log::Contains("\"PunchForce\" is not a number"));
    std::ofstream(root / "Resources" / "JointConfig.json") << "{ broken";
    c = JointConfig::Load();
    EXPECT_FLOAT_EQ(c.StepHeight, 0.85f);
    EXPECT_TRUE(engine::Log::Contains("JointConfig.json cannot be read"));
    engine::AssetPaths::SetAssetRoot(saved);
    std::filesystem::remove_all(root);
}
