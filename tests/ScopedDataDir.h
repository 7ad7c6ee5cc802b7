#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/assets/AssetPaths.h"
#include "engine/core/Prefs.h"

// Points the data folder (preferences, save file, attribution log) at an empty folder named after
// the running test, and back to the previous one when the test ends.
class ScopedDataDir {
public:
    explicit ScopedDataDir(const std::string& prefix) : saved_(engine::AssetPaths::DataDir()) {
        path_ = std::filesystem::temp_directory_path() /
                (prefix + "_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(path_);
        engine::AssetPaths::SetDataDir(path_);
        engine::Prefs::Reload();
    }
    ~ScopedDataDir() {
        engine::AssetPaths::SetDataDir(saved_);
        engine::Prefs::Reload();
        std::filesystem::remove_all(path_);
    }
    ScopedDataDir(const ScopedDataDir&) = delete;
    ScopedDataDir& operator=(const ScopedDataDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path saved_;
    std::filesystem::path path_;
};
