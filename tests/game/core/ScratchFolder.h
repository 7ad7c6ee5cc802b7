#pragma once
#include <filesystem>
#include <fstream>
#include <string_view>

#include "tests/support/AppProcess.h"

// A fresh temporary folder that crafted files are written into.
class ScratchFolder : public testsupport::TempDir {
public:
    void Write(const std::filesystem::path& relative, std::string_view text) const {
        std::filesystem::path file = path() / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
};
