/*
 * Replaces a file by writing a ".tmp" sibling and renaming it over the target. A durable write
 * syncs the data before the rename and the folder after it. RemoveStaleTemporary builds the
 * sibling's name in the same way, so the two suffixes must stay equal.
 */
#include "engine/core/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace engine {

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view text, bool durable) {
    std::error_code ec;
    // The error is not looked at here: if the folder is missing, fopen below fails and logs it.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    // Being in the same folder keeps both names on one file system, which rename needs.
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        Log::Error("Cannot write ", tmp.string(), ": ", std::strerror(errno));
        return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // The call stands left of && so that it runs even after an earlier failure; fclose below must
    // always run to release the file.
    ok = std::fflush(f) == 0 && ok;
    // fflush only hands the data to the kernel. Syncing has to precede the rename, or a power cut
    // could leave the new name on unwritten data.
    if (durable) ok = ::fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        Log::Error("Cannot write ", tmp.string(), ": ", std::strerror(errno));
        std::filesystem::remove(tmp, ec);
        return false;
    }
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        Log::Error("Cannot replace ", path.string(), ": ", ec.message());
        std::filesystem::remove(tmp, ec);
        return false;
    }
    // A bare file name has an empty parent path, so the current folder is synced instead.
    if (durable) SyncFolder(path.has_parent_path() ? path.parent_path() : std::filesystem::path("."));
    return true;
}

// The rename lives in the folder's own entries: without this, a power cut soon after a save can
// bring back the old file.
void SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) {
        Log::Warning("Cannot open ", folder.string(), " to make a save durable: ", std::strerror(errno));
        return;
    }
    if (::fsync(fd) != 0) Log::Warning("Cannot sync ", folder.string(), ": ", std::strerror(errno));
    ::close(fd);
}

void RemoveStaleTemporary(const std::filesystem::path& path) {
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(tmp, ec)) return;
    if (std::filesystem::remove(tmp, ec))
        Log::Warning("Removed ", tmp.string(), ", left by a save that did not finish; ", path.filename().string(),
                     " itself is whole");
}

}  // namespace engine
