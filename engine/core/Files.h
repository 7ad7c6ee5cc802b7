#pragma once
#include <filesystem>
#include <string_view>

namespace engine {

// Writes a file so that a crash mid-write never leaves it truncated: the text goes to a temporary
// file beside it, is flushed to disk and renamed over the old one. False (and logged) on failure,
// in which case the old file is untouched.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view text);

}  // namespace engine
