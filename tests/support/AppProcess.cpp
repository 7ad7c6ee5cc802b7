/*
 * Runs the game in a forked child and talks to it over two pipes, one command line out and one
 * answer line back. The constructor starts the child, Send and SendRaw carry the exchange, and
 * Quit, called by the destructor if need be, ends it and collects its exit status. The temporary
 * folder and save file that such a process starts from are made here too.
 */
#include "support/AppProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <stdexcept>

namespace testsupport {

AppProcess::AppProcess(const std::filesystem::path& dataDir, std::vector<std::string> args) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe failed");
    std::vector<std::string> argv = {KNOCKABOUT_APP, "--headless", "--script", "-", "--data-dir", dataDir.string(),
                                     "--assets", KNOCKABOUT_ASSETS, "--log-level", "off"};
    argv.insert(argv.end(), args.begin(), args.end());
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        // The child drops the parent's ends; if it kept the write end of its own input, it would
        // never see end of file there.
        close(in[1]);
        close(out[0]);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::vector<char*> cargv;
        for (auto& a : argv) cargv.push_back(a.data());
        cargv.push_back(nullptr);
        execv(cargv[0], cargv.data());
        // Reached only if execv fails. _exit leaves without running the exit handlers copied from
        // the test process.
        _exit(127);
    }
    // Without closing out[1] here, a read would not report end of file when the child dies, and
    // SendRaw would hang.
    close(in[0]);
    close(out[1]);
    toChild_ = in[1];
    fromChild_ = out[0];
    // Writing to a child that has died then returns an error, which SendRaw throws, where the
    // signal would kill the whole test run.
    signal(SIGPIPE, SIG_IGN);
}

AppProcess::~AppProcess() {
    if (pid_ > 0) Quit();
}

std::string AppProcess::SendRaw(const std::string& line) {
    std::string text = line + "\n";
    if (write(toChild_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        throw std::runtime_error("the game is not listening");
    // A read may bring part of a line or more than one, so bytes past the newline stay in buffer_
    // for the next call.
    for (;;) {
        std::size_t nl = buffer_.find('\n');
        if (nl != std::string::npos) {
            std::string answer = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            return answer;
        }
        char chunk[4096];
        ssize_t n = read(fromChild_, chunk, sizeof chunk);
        if (n <= 0) throw std::runtime_error("the game ended before answering: " + line);
        buffer_.append(chunk, static_cast<std::size_t>(n));
    }
}

nlohmann::json AppProcess::Send(const nlohmann::json& command) { return nlohmann::json::parse(SendRaw(command.dump())); }

// Gives -1 if the child was already collected or was ended by a signal. Resetting pid_ makes a
// second call, such as the destructor's, harmless.
int AppProcess::Quit() {
    if (pid_ <= 0) return -1;
    std::string quit = "{\"cmd\":\"quit\"}\n";
    (void)!write(toChild_, quit.data(), quit.size());
    close(toChild_);
    int status = 0;
    waitpid(pid_, &status, 0);
    close(fromChild_);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TempDir::TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("knockabout-test-" + std::to_string(rd()) + std::to_string(getpid()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

const std::filesystem::path& PastTutorialSave(const TempDir& dir, nlohmann::json record) {
    // Filled in only when absent, so a caller can still pass false. The returned path belongs to
    // dir and is valid only while dir lives.
    if (!record.contains("guideIsOk")) record["guideIsOk"] = true;
    std::ofstream(dir.path() / "UserData.dat") << record.dump();
    return dir.path();
}

}  // namespace testsupport
