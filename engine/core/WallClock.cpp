/*
 * Converts between civil dates and seconds counted from 1970, and uses that to give the current
 * time from either the system or a set clock. Both sources go through FromLocalSeconds, so they
 * fill the fields in the same way, weekday included. Set stores a start value together with the
 * engine's running time and the UTC offset at that moment; Now adds the time elapsed since then,
 * and the UTC queries are derived from Now with the stored offset. That state lives in one
 * function-local object shared by the whole program.
 */
#include "engine/core/WallClock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/scene/Time.h"

namespace engine {
namespace {

struct Override {
    bool set = false;
    std::int64_t localSeconds = 0;  // the set local time, as seconds of a day count since 1970
    double realtimeAtSet = 0;
    long utcOffset = 0;             // seconds east of UTC at the time it was set
};

Override& O() {
    static Override o;
    return o;
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(int y, int m, int d) {
    // Years start in March here, so January and February belong to the year before and the leap
    // day falls at the year's end.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * static_cast<unsigned>(m + (m > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Shifts the count from 0000-03-01 to 1970-01-01. For 1970-01-01, era 4 gives 584388 and doe
    // is 135080; their sum 719468 cancels to day 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

LocalDateTime FromLocalSeconds(std::int64_t s) {
    // Rounds down, not towards zero, so times before 1970 keep a positive remainder: -1 gives day
    // -1 and 86399 seconds, which is 23:59:59.
    std::int64_t days = s >= 0 ? s / 86400 : (s - 86399) / 86400;
    std::int64_t rem = s - days * 86400;
    std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    LocalDateTime t;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (t.month <= 2));
    t.hour = static_cast<int>(rem / 3600);
    t.minute = static_cast<int>(rem % 3600 / 60);
    t.second = static_cast<int>(rem % 60);
    // The added 11 keeps the sum positive for days before 1970: day 0 gives 4, day -1 gives 10 % 7
    // = 3, a Wednesday.
    t.dayOfWeek = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    return t;
}

std::int64_t ToLocalSeconds(const LocalDateTime& t) {
    return DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

long SystemUtcOffset() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_gmtoff;
}

}  // namespace

std::string LocalDateTime::ToIso() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
    return buf;
}

std::optional<LocalDateTime> LocalDateTime::ParseIso(std::string_view text) {
    LocalDateTime t;
    char sep = 0;
    std::string s(text);
    int n = std::sscanf(s.c_str(), "%d-%d-%d%c%d:%d:%d", &t.year, &t.month, &t.day, &sep, &t.hour, &t.minute, &t.second);
    // Three fields mean a date alone, taken as midnight; otherwise all seven must be present.
    if (n == 3) {
        t.hour = t.minute = t.second = 0;
    } else if (n != 7 || (sep != 'T' && sep != ' ')) {
        return std::nullopt;
    }
    // Second 60 is let through for leap seconds and normalised below: 10:00:60 becomes 10:01:00.
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour < 0 || t.hour > 23 || t.minute < 0 ||
        t.minute > 59 || t.second < 0 || t.second > 60)
        return std::nullopt;
    LocalDateTime normalised = FromLocalSeconds(ToLocalSeconds(t));
    if (normalised.day != t.day) return std::nullopt;  // 31 February and the like
    return normalised;
}

LocalDateTime WallClock::Now() {
    if (O().set) {
        auto elapsed = static_cast<std::int64_t>(Time::RealtimeSinceStart() - O().realtimeAtSet);
        return FromLocalSeconds(O().localSeconds + elapsed);
    }
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return FromLocalSeconds(static_cast<std::int64_t>(now) + local.tm_gmtoff);
}

std::int64_t WallClock::UnixSeconds() {
    // Uses the offset saved by Set, so a later change of the system's offset does not make the set
    // clock jump.
    if (O().set) return ToLocalSeconds(Now()) - O().utcOffset;
    return static_cast<std::int64_t>(std::time(nullptr));
}

std::int64_t WallClock::UtcTicks() {
    constexpr std::int64_t kUnixEpochTicks = 621355968000000000LL;
    if (O().set) return kUnixEpochTicks + UnixSeconds() * 10000000LL;
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return kUnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
}

void WallClock::Set(const LocalDateTime& local) {
    O() = {true, ToLocalSeconds(local), Time::RealtimeSinceStart(), SystemUtcOffset()};
}

void WallClock::UseSystemClock() { O() = {}; }
bool WallClock::IsSet() { return O().set; }

}  // namespace engine
