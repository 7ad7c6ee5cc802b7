#pragma once
#include <filesystem>
#include <string_view>

namespace engine {

// Writes a file so that a crash mid-write never leaves it truncated: the text goes to a temporary
// file beside it, is flushed to disk and renamed over the old one. False (and logged) on failure,
// in which case the old file is untouched. Without `durable` the flush to disk is skipped (caches
// that can be fetched again need not survive a power cut).
// A durable write also syncs the folder, so the rename itself survives a power cut.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view text, bool durable = true);

// Flushes a folder's entries (a rename or a new file in it) to disk; logged when it cannot.
void SyncFolder(const std::filesystem::path& folder);

// Removes the temporary file a write of `path` left behind when it was killed before its rename
// (the file itself is then still the old, whole one).
void RemoveStaleTemporary(const std::filesystem::path& path);

}  // namespace engine
