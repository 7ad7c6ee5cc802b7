#pragma once
#include <cstddef>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

struct LogLine {
    std::size_t index;  // position in the run's log, counting from 0
    LogLevel level;
    std::string text;   // UTF-8, exactly as the caller wrote it
};

// The one logger. Every line is kept in memory (the automation driver reads them back by index)
// and printed to stderr when its level reaches the print threshold.
class Log {
public:
    static void Write(LogLevel level, std::string text);

    template <class... Args> static void Debug(const Args&... args) { Write(LogLevel::Debug, Concat(args...)); }
    template <class... Args> static void Info(const Args&... args) { Write(LogLevel::Info, Concat(args...)); }
    template <class... Args> static void Warning(const Args&... args) { Write(LogLevel::Warning, Concat(args...)); }
    template <class... Args> static void Error(const Args&... args) { Write(LogLevel::Error, Concat(args...)); }

    // Lines printed to stderr from this level up; Warning by default, Off silences the console.
    static void SetPrintLevel(LogLevel level);
    static LogLevel PrintLevel();
    // Lines whose index is at least `since`.
    static std::vector<LogLine> Since(std::size_t since);
    static std::size_t Count();
    // True when some kept line contains `fragment` (tests look for quoted log texts this way).
    static bool Contains(std::string_view fragment);
    static void Clear();

    template <class... Args> static std::string Concat(const Args&... args) {
        std::ostringstream out;
        out.precision(7);
        (out << ... << args);
        return out.str();
    }
};

}  // namespace engine
