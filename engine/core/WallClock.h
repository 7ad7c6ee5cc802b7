#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct LocalDateTime {
    int year = 1970, month = 1, day = 1;  // month 1-12, day 1-31
    int hour = 0, minute = 0, second = 0;
    int dayOfWeek = 4;  // 0 = Sunday
    bool operator==(const LocalDateTime&) const = default;
    // "2024-03-05T10:00:00"
    std::string ToIso() const;
    static std::optional<LocalDateTime> ParseIso(std::string_view text);
};

// The wall clock the game's daily features read. It can be set (by a flag or the automation
// driver) so that date roll-overs are testable; once set it runs on with the engine's unscaled time.
class WallClock {
public:
    static LocalDateTime Now();
    // 100-nanosecond intervals since 0001-01-01 00:00 UTC.
    static std::int64_t UtcTicks();
    // Seconds since 1970-01-01 UTC.
    static std::int64_t UnixSeconds();
    static void Set(const LocalDateTime& local);
    static void UseSystemClock();
    static bool IsSet();
};

}  // namespace engine
