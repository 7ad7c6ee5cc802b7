#pragma once
#include <filesystem>
#include <string_view>

namespace engine {

// Writes a file so that a crash mid-write never leaves it truncated: the text goes to a temporary
// file beside it, is flushed to disk and renamed over the old one. False (and logged) on failure,
// in which case the old file is untouched. Without `durable` the flush to disk is skipped (caches
// that can be fetched again need not survive a power cut).
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view text, bool durable = true);

}  // namespace engine
