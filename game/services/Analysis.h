#pragma once
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/core/Singleton.h"

namespace knockabout {

struct LogEvent {
    std::string eventName;
    std::string params1;
};

// Builds one event-log request. The constructor keeps its two parts crosswise, as the log
// client always has: `base1` is the path and `path` the scheme and host.
class URL {
public:
    URL(std::string base, std::string requestPath) : base1(std::move(requestPath)), path(std::move(base)) {}

    // Stores the encoded value under the encoded key, replacing an earlier value of that key.
    void setQuery(std::string_view key, std::string_view value);
    // Scheme and host, path, "?", then key=value pairs joined by "&" in insertion order.
    std::string ToString() const;
    // Every UTF-8 byte as "%" and its lower-case hex digits without a leading zero: "v" is %76,
    // a line feed %a. Nothing is left unencoded.
    static std::string encodeURI(std::string_view text);

    std::string base1;
    std::string path;
    std::vector<std::pair<std::string, std::string>> query;
};

// The game's own HTTP event log: each event is one GET to the log endpoint with the run's
// device fields. The request runs on the HTTP worker; its completion only writes a log line.
class Analysis : public Singleton<Analysis> {
public:
    static inline const std::string VERSION = "1.4.0";
    static inline std::string BASE_URL;  // scheme and host of the endpoint (a setting); empty: send nothing
    static inline const std::string LOG_REPORT_PATH = "/logstores/log/track";
    static inline const std::string FIRST_LOGIN_DATE_KEY = "FIRST_LOGIN_DATE";
    static inline const std::string PID_KEY = "PID_KEY";
    static inline const std::string DAYS_FROM_FIRST_LOGIN_KEY = "DAYS_FROM_FIRST_LOGIN";

    void Init(std::string appId, std::string engine, std::string platform, std::string cversion, std::string channel);
    void SendEvent(std::string_view evname, std::string_view ev);

    std::string appId, engine, platform, cversion, channel;
    std::string sid;
    std::optional<std::string> pid;  // none while the application id is empty
    std::string firstLoginDate;
    int daysFromFirstLogin = 0;
    std::optional<URL> logReportUrl;

private:
    friend class Singleton<Analysis>;
    Analysis() = default;

    void BuildRequest();
    void Report(const LogEvent& event);

    std::mt19937 random_{std::random_device{}()};
};

}  // namespace knockabout
