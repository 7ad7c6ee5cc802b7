/*
 * Gives each download or load test a folder tree of its own, named after the process and the test,
 * and points the engine's asset and data paths at it. SetUp saves the old paths before it replaces
 * them, and TearDown puts them back. Both also empty the template and loader caches, which live
 * outside the fixture and could carry over from one test to the next. A derived fixture that
 * overrides SetUp has to call this one first, since the folders don't exist until it has run.
 */
#pragma once
// A throw-away remote folder, asset folder and data folder for download and load tests; the real
// asset root and data folder come back afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "engine/assets/AssetLoader.h"
#include "engine/assets/AssetPaths.h"
#include "engine/assets/AssetService.h"
#include "engine/core/Files.h"
#include "engine/scene/Template.h"

class AssetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        base_ = std::filesystem::temp_directory_path() /
                ("knockabout_assets_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(base_);
        remote = base_ / "remote";
        assets = base_ / "assets";
        std::filesystem::create_directories(remote);
        std::filesystem::create_directories(assets);
        savedRoot_ = engine::AssetPaths::AssetRoot();
        savedData_ = engine::AssetPaths::DataDir();
        engine::AssetPaths::SetAssetRoot(assets);
        engine::AssetPaths::SetDataDir(base_ / "data");
        engine::Templates::ClearCache();
        engine::AssetLoader::Instance().ClearCache();
    }

    void TearDown() override {
        engine::AssetPaths::SetAssetRoot(savedRoot_);
        engine::AssetPaths::SetDataDir(savedData_);
        engine::Templates::ClearCache();
        engine::AssetLoader::Instance().ClearCache();
        // The error code form doesn't throw, so a folder that can't be removed doesn't fail the
        // test.
        std::error_code ec;
        std::filesystem::remove_all(base_, ec);
    }

    static void Write(const std::filesystem::path& path, const std::string& text) {
        // ASSERT_TRUE returns from Write alone: a failed write marks the test as failed, but the
        // caller goes on.
        ASSERT_TRUE(engine::WriteFileAtomically(path, text));
    }

    // Ticks the asset service until `done` holds or a few seconds pass (loopback transfers run
    // on their own clock).
    static bool TickUntil(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // `done` is asked before the deadline and before any tick, so a condition that already
        // holds costs no tick.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine::AssetService::Tick();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

    std::filesystem::path remote;
    std::filesystem::path assets;

private:
    std::filesystem::path base_;
    std::filesystem::path savedRoot_;
    std::filesystem::path savedData_;
};
