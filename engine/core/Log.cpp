/*
 * Keeps the latest log lines in one store guarded by a mutex and prints those at or above the
 * threshold to stderr. Write gives each line a rising index, and Since filters by it. A reader can
 * therefore note Count() and later pass it to Since to get just the lines written in between.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace engine {
namespace {

// Bounded so a long soak run cannot grow without limit; indices keep counting.
constexpr std::size_t kKeptLines = 20000;

struct LogStore {
    std::mutex mutex;  // HTTP completions may log from their own thread
    std::deque<LogLine> lines;
    std::size_t next = 0;
    LogLevel printLevel = LogLevel::Warning;
};

// Built on first use, so code that logs during static initialisation finds it ready.
LogStore& Store() {
    static LogStore store;
    return store;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Off: break;
    }
    return "";
}

}  // namespace

void Log::Write(LogLevel level, std::string text) {
    LogStore& s = Store();
    std::lock_guard lock(s.mutex);
    // Levels compare by number: with the threshold at Warning (2), Info (1) is kept but not
    // printed.
    if (level >= s.printLevel) std::fprintf(stderr, "[%s] %s\n", LevelName(level), text.c_str());
    s.lines.push_back({s.next++, level, std::move(text)});
    // Drops the oldest line: after 20001 writes index 0 is gone and Since(0) begins at index 1.
    if (s.lines.size() > kKeptLines) s.lines.pop_front();
}

void Log::SetPrintLevel(LogLevel level) {
    std::lock_guard lock(Store().mutex);
    Store().printLevel = level;
}

LogLevel Log::PrintLevel() {
    std::lock_guard lock(Store().mutex);
    return Store().printLevel;
}

std::vector<LogLine> Log::Since(std::size_t since) {
    LogStore& s = Store();
    std::lock_guard lock(s.mutex);
    // Copies the lines, so the caller can read them after the lock is released.
    std::vector<LogLine> out;
    for (const LogLine& line : s.lines)
        if (line.index >= since) out.push_back(line);
    return out;
}

// Counts every line ever written, not those still kept; it is also the index the next line will
// get.
std::size_t Log::Count() {
    std::lock_guard lock(Store().mutex);
    return Store().next;
}

bool Log::Contains(std::string_view fragment) {
    LogStore& s = Store();
    std::lock_guard lock(s.mutex);
    for (const LogLine& line : s.lines)
        if (line.text.find(fragment) != std::string::npos) return true;
    return false;
}

void Log::Clear() {
    std::lock_guard lock(Store().mutex);
    // `next` is left as it is, so indices a reader noted before the clear still work with Since.
    Store().lines.clear();
}

}  // namespace engine
