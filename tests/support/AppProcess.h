#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testsupport {

// The real game as a child process, driven through its automation driver on standard input:
// each Send writes one command line and reads the one answer line.
class AppProcess {
public:
    // Runs `knockabout --headless --script - <args>`; the data folder is `dataDir`.
    AppProcess(const std::filesystem::path& dataDir, std::vector<std::string> args = {});
    ~AppProcess();
    AppProcess(const AppProcess&) = delete;
    AppProcess& operator=(const AppProcess&) = delete;

    nlohmann::json Send(const nlohmann::json& command);
    std::string SendRaw(const std::string& line);
    // Sends quit and waits; the exit status.
    int Quit();

private:
    int pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
    std::string buffer_;
};

// A fresh empty folder under the system temp folder, removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Writes the save file of a player past the first-play tutorial into `dir`, with `record`'s fields
// over it; the folder, for an AppProcess to start from.
const std::filesystem::path& PastTutorialSave(const TempDir& dir, nlohmann::json record = nlohmann::json::object());

}  // namespace testsupport
