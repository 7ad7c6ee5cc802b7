/*
 * Sends game events as GET requests that carry all their data in the query string. For each event,
 * SendEvent has BuildRequest assemble the common fields, then Report adds the event's name and
 * text and sends the URL. BuildRequest also creates the stored first login day, day count and
 * player id when they are missing. Init should come first, because a player id is made only with a
 * non-empty application id; without an id the event is logged and dropped.
 */
#include "game/services/Analysis.h"

#include <charconv>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/WallClock.h"
#include "engine/services/HttpClient.h"

namespace knockabout {
namespace {

// 100-nanosecond ticks from 0001-01-01 to 1601-01-01, where file times count from.
constexpr std::int64_t kFileTimeEpochTicks = 504911232000000000LL;

// Counts from 1. The table holds the days before each month of a common year, so a leap year adds
// one from March on: 1 March is 59 + 1 = 60 in 2023 and 61 in 2024. The month must be 1 to 12, as
// it indexes the table.
int DayOfYear(const engine::LocalDateTime& date) {
    static constexpr int kDaysBefore[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const bool leap = (date.year % 4 == 0 && date.year % 100 != 0) || date.year % 400 == 0;
    return kDaysBefore[date.month - 1] + date.day + (leap && date.month > 2 ? 1 : 0);
}

// The whole text must be one number: empty text, "12x", " 12" and a value too large for int all
// throw, and SendEvent then drops the event.
int ParseDay(const std::string& text) {
    int day = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), day);
    if (error != std::errc() || end != text.data() + text.size())
        throw std::runtime_error("preference FIRST_LOGIN_DATE is not a day number: \"" + text + "\"");
    return day;
}

}  // namespace

void URL::setQuery(std::string_view key, std::string_view value) {
    // Stored keys are already encoded, so the new key is encoded before it is compared with them.
    std::string k = encodeURI(key), v = encodeURI(value);
    for (auto& entry : query) {
        if (entry.first == k) {
            entry.second = std::move(v);
            return;
        }
    }
    query.emplace_back(std::move(k), std::move(v));
}

std::string URL::ToString() const {
    std::string text = path + base1 + "?";
    for (std::size_t i = 0; i < query.size(); ++i) {
        if (i) text += "&";
        text += query[i].first + "=" + query[i].second;
    }
    return text;
}

std::string URL::encodeURI(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() * 3);
    // The unsigned type matters: where char is signed, a byte of 128 or more would be negative and
    // index outside kHex.
    for (unsigned char byte : text) {
        out += '%';
        if (byte >= 16) out += kHex[byte >> 4];
        out += kHex[byte & 15];
    }
    return out;
}

void Analysis::Init(std::string appId_, std::string engine_, std::string platform_, std::string cversion_, std::string channel_) {
    appId = std::move(appId_);
    engine = std::move(engine_);
    platform = std::move(platform_);
    cversion = std::move(cversion_);
    channel = std::move(channel_);
}

void Analysis::SendEvent(std::string_view evname, std::string_view ev) {
    try {
        BuildRequest();
    } catch (const std::exception& e) {
        engine::Log::Info("Log event \"", evname, "\" not sent: ", e.what());
        return;
    }
    Report({std::string(evname), std::string(ev)});
}

void Analysis::BuildRequest() {
    const std::int64_t fileTime = engine::WallClock::UtcTicks() - kFileTimeEpochTicks;
    const std::int64_t salt = std::uniform_int_distribution<std::int64_t>(0, 2147483647)(random_);
    // One step of the salt moves the id by 1,000,000 ticks, a tenth of a second. The largest
    // product is about 2.1e15, so the sum stays far from the 64-bit limit.
    sid = std::to_string(fileTime + salt * 1000000);

    const int today = DayOfYear(engine::WallClock::Now());
    firstLoginDate = engine::Prefs::GetString(FIRST_LOGIN_DATE_KEY);
    if (firstLoginDate.empty()) {
        firstLoginDate = std::to_string(today);
        engine::Prefs::SetString(FIRST_LOGIN_DATE_KEY, firstLoginDate);
    }
    daysFromFirstLogin = engine::Prefs::GetInt(DAYS_FROM_FIRST_LOGIN_KEY, 0);
    if (daysFromFirstLogin == 0) {
        daysFromFirstLogin = today - ParseDay(firstLoginDate) + 1;
        engine::Prefs::SetInt(DAYS_FROM_FIRST_LOGIN_KEY, daysFromFirstLogin);
    }
    if (!appId.empty()) {
        pid = engine::Prefs::GetString(PID_KEY);
        // The player id is made once, from the application id and this event's sid, and later
        // events reuse the stored text.
        if (pid->empty()) {
            pid = appId + sid;
            engine::Prefs::SetString(PID_KEY, *pid);
        }
    }
    // Thrown before logReportUrl is assigned, so a failed build leaves the previous URL in place.
    if (!pid) throw std::runtime_error("no player id while the application id is empty");

    URL url(BASE_URL, LOG_REPORT_PATH);
    url.setQuery("version", VERSION);
    url.setQuery("APIVersion", "0.6.0");
    url.setQuery("fingerprintId", sid);
    url.setQuery("createdAt", firstLoginDate);
    url.setQuery("loginDays", std::to_string(daysFromFirstLogin));
    url.setQuery("channel", channel);
    url.setQuery("appid", appId);
    url.setQuery("engine", engine);
    url.setQuery("platform", platform);
    url.setQuery("cversion", cversion);
    url.setQuery("playerId", *pid);
    logReportUrl = std::move(url);
}

// Needs a successful BuildRequest first, since logReportUrl is dereferenced unchecked.
void Analysis::Report(const LogEvent& event) {
    logReportUrl->setQuery("event", event.eventName);
    logReportUrl->setQuery("data", event.params1);
    // Without an endpoint the event stops here, after the preferences and logReportUrl have been
    // updated.
    if (BASE_URL.empty()) {
        engine::Log::Debug("Log event \"", event.eventName, "\" not sent: no log endpoint is set");
        return;
    }
    engine::HttpClient::GetAsync(logReportUrl->ToString(), [](const engine::HttpResponse& response) {
        if (!response.ok)
            engine::Log::Info("WebClient异步GET发生错误！", response.error);
        else
            engine::Log::Info("GET:", response.body);
    });
}

}  // namespace knockabout
