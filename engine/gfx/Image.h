#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// An RGBA8 picture in memory: sprites, font atlases, screenshots. The renderer uploads it on first
// use and again whenever `version` changes, so whoever edits `rgba` bumps `version`.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom
    std::uint64_t version = 0;

    static std::optional<Image> Load(const std::string& path);
    static Image Solid(int width, int height, std::uint32_t rgba);
    bool SavePng(const std::string& path) const;
};

}  // namespace engine
