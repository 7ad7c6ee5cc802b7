/*
 * Checks what game events become on their two ways out: GET requests from the log client, caught
 * by a loopback server, and JSON lines in the attribution file. The fixture fixes the wall clock,
 * clears the counters and points Analysis at the server, so that dates, counts and ids can be
 * predicted. Requests finish in the background, so tests wait for the server or for an idle HTTP
 * client before they judge the result. The helpers at the top turn a received query back into
 * plain keys and values.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "LoopbackHttpServer.h"
#include "ScopedDataDir.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/WallClock.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/services/Attribution.h"
#include "engine/services/HttpClient.h"
#include "game/services/Analysis.h"
#include "game/services/Analytics.h"

using namespace knockabout;
using Json = nlohmann::ordered_json;
using Query = std::vector<std::pair<std::string, std::string>>;

namespace {

// Every byte of the log client's query is "%" and one or two hex digits.
std::string Decode(const std::string& encoded) {
    std::string out;
    std::size_t i = 0;
    while (i < encoded.size() && encoded[i] == '%') {
        // Codes are not padded to two digits, so the next percent sign marks the end of one:
        // "%61%a%62" yields 'a', a newline and 'b'. An empty string decodes to an empty string.
        std::size_t end = encoded.find('%', i + 1);
        if (end == std::string::npos) end = encoded.size();
        out += static_cast<char>(std::stoi(encoded.substr(i + 1, end - i - 1), nullptr, 16));
        i = end;
    }
    return out;
}

Query ParseQuery(const std::string& query) {
    Query out;
    std::size_t start = 0;
    // Splits before decoding, so an encoded & or = inside a value cannot be taken for a separator.
    while (start < query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        const std::string pair = query.substr(start, end - start);
        const std::size_t eq = pair.find('=');
        out.emplace_back(Decode(pair.substr(0, eq)), Decode(pair.substr(eq + 1)));
        start = end + 1;
    }
    return out;
}

std::string Value(const Query& q, const std::string& key) {
    for (const auto& [k, v] : q)
        if (k == key) return v;
    // A marker instead of an empty string, so that an absent key differs from an empty value.
    return "<missing>";
}

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::WallClock::Set({2024, 3, 5, 10, 0, 0, 2});  // day 65 of a leap year
        engine::Time::Reset();
        engine::Log::Clear();
        Analytics::ResetCounters();
        Analysis::BASE_URL = server.Root();
        Analysis& a = Analysis::Instance();
        // Analysis is shared between tests; without this the player id of an earlier test would be
        // sent again.
        a.pid.reset();
        a.Init("appid-0001", "engine", "platform", "1.2.3", "channel");
    }
    void TearDown() override {
        // Requests still under way must end before the URL and clock are changed back and the
        // server is destroyed with the fixture.
        engine::HttpClient::WaitIdle(5);
        Analysis::BASE_URL.clear();
        engine::WallClock::UseSystemClock();
    }

    // The queries received from `first` on, as (key, value) pairs.
    std::vector<Query> Received(std::size_t count, std::size_t first = 0) {
        // Waits for the number of requests received since the server started, hence first + count.
        // What comes back is everything from first on, so a surplus request shows up when a test
        // compares the whole list.
        EXPECT_TRUE(server.WaitFor(first + count));
        std::vector<Query> out;
        const auto targets = server.Targets();
        for (std::size_t i = first; i < targets.size(); ++i) {
            const std::string& t = targets[i];
            EXPECT_EQ(t.substr(0, t.find('?')), "/logstores/log/track");
            out.push_back(ParseQuery(t.substr(t.find('?') + 1)));
        }
        return out;
    }

    std::vector<Json> AttributionLines() {
        // Ordered JSON keeps the keys as they stand in the file, which lets a test compare their
        // order.
        std::vector<Json> lines;
        std::ifstream in(dataDir.path() / engine::Attribution::FileName());
        for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
        return lines;
    }

    ScopedDataDir dataDir{"knockabout_analytics"};
    LoopbackHttpServer server;
};

}  // namespace

TEST_F(AnalyticsTest, EventIsOneGetWithTheFieldsInOrderAndEveryByteEncoded) {
    Analysis::Instance().SendEvent("GameInMainUI", "1");
    Analysis::Instance().SendEvent("line", "a\nb");
    ASSERT_TRUE(server.WaitFor(2));
    const std::string raw = server.Targets()[0];
    // Compares the raw text, because decoding would hide how the bytes were written.
    EXPECT_EQ(raw.rfind("/logstores/log/track?%76%65%72%73%69%6f%6e=%31%2e%34%2e%30&%41%50%49", 0), 0u) << raw;
    EXPECT_NE(server.Targets()[1].find("&%64%61%74%61=%61%a%62"), std::string::npos) << server.Targets()[1];

    const auto queries = Received(2);
    std::vector<std::string> keys;
    for (const auto& [k, v] : queries[0]) keys.push_back(k);
    // Comparing vectors makes the order of the fields count, not just their presence.
    EXPECT_EQ(keys, (std::vector<std::string>{"version", "APIVersion", "fingerprintId", "createdAt", "loginDays", "channel",
                                              "appid", "engine", "platform", "cversion", "playerId", "event", "data"}));
    const Query& q = queries[0];
    EXPECT_EQ(Value(q, "APIVersion"), "0.6.0");
    // The day of the year at the fixed clock: 31 + 29 + 5 = 65.
    EXPECT_EQ(Value(q, "createdAt"), "65");
    EXPECT_EQ(Value(q, "loginDays"), "1");
    EXPECT_EQ(Value(q, "appid"), "appid-0001");
    EXPECT_EQ(Value(q, "cversion"), "1.2.3");
    EXPECT_EQ(Value(q, "event"), "GameInMainUI");
    EXPECT_EQ(Value(q, "data"), "1");
    // The player id is the app id and the first event's fingerprint, kept for later events.
    EXPECT_EQ(Value(q, "playerId"), "appid-0001" + Value(q, "fingerprintId"));
    EXPECT_EQ(Value(queries[1], "playerId"), Value(q, "playerId"));
    // The clock stands still, so the salt is what tells the two fingerprints apart.
    EXPECT_NE(Value(queries[1], "fingerprintId"), Value(q, "fingerprintId"));
    EXPECT_EQ(Value(queries[1], "data"), "a\nb");
    // A file time (ticks since 1601) of March 2024 plus a salt of whole millions.
    const long long fingerprint = std::stoll(Value(q, "fingerprintId"));
    // In ticks of 100 ns the lower bound is 10:00 UTC on 4 March 2024, a day before the fixed
    // clock, which leaves room for a time zone offset. The upper bound adds 2^31 salts of a
    // million ticks.
    EXPECT_GE(fingerprint, 133540200000000000LL);
    EXPECT_LT(fingerprint, 133540200000000000LL + 2147483648LL * 1000000LL);

    // The first event also stores the date, the day count and the player id for later runs.
    EXPECT_EQ(engine::Prefs::GetString("FIRST_LOGIN_DATE"), "65");
    EXPECT_EQ(engine::Prefs::GetInt("DAYS_FROM_FIRST_LOGIN"), 1);
    EXPECT_EQ(engine::Prefs::GetString("PID_KEY"), Value(q, "playerId"));
    ASSERT_TRUE(engine::HttpClient::WaitIdle(5));
    EXPECT_TRUE(engine::Log::Contains("GET:ok"));
}

TEST_F(AnalyticsTest, StoredPreferencesAreOnlyRead) {
    // These values differ from the 65 and 1 the fixed clock would give. Init has already run in
    // SetUp, so the stored ones must be picked up when the event is sent.
    engine::Prefs::SetString("FIRST_LOGIN_DATE", "60");
    engine::Prefs::SetInt("DAYS_FROM_FIRST_LOGIN", 3);
    engine::Prefs::SetString("PID_KEY", "player-7");
    Analysis::Instance().SendEvent("continue", "1");
    const Query q = Received(1)[0];
    EXPECT_EQ(Value(q, "createdAt"), "60");
    EXPECT_EQ(Value(q, "loginDays"), "3");
    EXPECT_EQ(Value(q, "playerId"), "player-7");
}

TEST_F(AnalyticsTest, NothingIsSentWithoutAppIdOrEndpoint) {
    Analysis::Instance().Init("", "engine", "platform", "1.2.3", "channel");
    Analysis::Instance().SendEvent("share", "1");
    EXPECT_TRUE(engine::Log::Contains("Log event \"share\" not sent"));
    Analysis::Instance().Init("appid-0001", "engine", "platform", "1.2.3", "channel");
    Analysis::BASE_URL.clear();
    Analysis::Instance().SendEvent("Revive", "1");
    // Without waiting, a request still on its way would be missed by the check for an empty list.
    ASSERT_TRUE(engine::HttpClient::WaitIdle(5));
    EXPECT_TRUE(server.Targets().empty());
}

TEST_F(AnalyticsTest, UnreachableEndpointOnlyLogs) {
    // The server is destroyed when the lambda returns, so the address it leaves behind has no
    // listener.
    const std::string closedPort = [] {
        LoopbackHttpServer gone;
        return gone.Root();
    }();
    Analysis::BASE_URL = closedPort;
    Analysis::Instance().SendEvent("OneGame", "1");
    ASSERT_TRUE(engine::HttpClient::WaitIdle(5));
    EXPECT_TRUE(engine::Log::Contains("WebClient异步GET发生错误！"));
}

TEST_F(AnalyticsTest, CountingOperationsSendTheRunningCount) {
    Analytics::UI("Main");
    Analytics::UI("Main");
    // A name without a counter is still reported, with a count of 0.
    Analytics::UI("Nowhere");
    Analytics::OneOfThree("SkinBuy");
    Analytics::OneOfThree("SkinBuy");
    Analytics::VideoClick("reborn");
    // A video tag without a counter is replaced by an error text that ends in the tag, again with
    // a count of 0.
    Analytics::VideoClick("MultyGold");
    Analytics::ResetCounters();  // as a new process
    Analytics::UI("Main");

    const std::string wrongTag = "点击广告次数打点错误-输入信息错误:::MultyGold";
    const auto lines = AttributionLines();
    ASSERT_EQ(lines.size(), 8u);
    // Each inner pair builds a JSON object with one key; the counts are strings, not numbers.
    const std::vector<std::pair<std::string, Json>> expected = {
        {"Fight", {{"Main", "1"}}},        {"Fight", {{"Main", "2"}}},       {"Fight", {{"Nowhere", "0"}}},
        {"1 Of 3", {{"SkinBuy", "1"}}},    {"1 Of 3", {{"SkinBuy", "2"}}},   {"VideoClick", {{"reborn", "1"}}},
        {"VideoClick", {{wrongTag, "0"}}}, {"Fight", {{"Main", "1"}}},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(lines[i]["event"], expected[i].first) << i;
        EXPECT_EQ(lines[i]["values"], expected[i].second) << i;
    }
    const auto queries = Received(8);
    EXPECT_EQ(Value(queries[0], "event"), "Fight");
    // The request carries the name as its data, while the running count goes to the attribution
    // file.
    EXPECT_EQ(Value(queries[0], "data"), "Main");
    EXPECT_EQ(Value(queries[3], "event"), "1 Of 3");
    EXPECT_EQ(Value(queries[6], "data"), wrongTag);
    EXPECT_TRUE(engine::Log::Contains("界面：Main次数：2"));
    EXPECT_TRUE(engine::Log::Contains("广告次数记录:reborn次数:1"));
}

TEST_F(AnalyticsTest, ShopCodesAreTranslatedToItemNames) {
    Analytics::Use("Skin_Use2", "HeadWear_Use4", "Weapon_Use-1");
    // The lists hold item numbers, whereas the keys Player0 and Player1 count positions: item 3 in
    // second place becomes Player1. The empty weapon list adds neither a key nor a request.
    Analytics::Had({1, 3}, {0}, {});
    Analytics::Buy("Weapon_Buy3");
    Analytics::Shop("Skin");  // a tab, not an item: passes through

    const auto lines = AttributionLines();
    // Use and Had write one line apiece for several items but send one request per item: four
    // lines against 3 + 3 + 1 + 1 = 8 requests.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["values"], (Json{{"UsePlayer", "SkinCrocodile"}, {"UseHeadWear", "HeadwearXiaoMaoZi"}, {"UseWeapon", "WeapnNone"}}));
    // Comparing the dumped text also fixes the order of the keys.
    EXPECT_EQ(lines[1]["values"].dump(), R"({"Player0":"SkinMain","Player1":"SkinRabbit","HeadWear0":"HeadwearNiuJiao"})");
    EXPECT_EQ(lines[2]["values"], (Json{{"Buy", "WeaponGun"}}));
    EXPECT_EQ(lines[3]["values"], (Json{{"Shop", "Skin"}}));
    std::vector<std::string> sent;
    for (const Query& q : Received(8)) sent.push_back(Value(q, "event") + ":" + Value(q, "data"));
    EXPECT_EQ(sent, (std::vector<std::string>{"Use:SkinCrocodile", "Use:HeadwearXiaoMaoZi", "Use:WeapnNone", "Had:SkinMain",
                                              "Had:SkinRabbit", "Had:HeadwearNiuJiao", "Buy:WeaponGun", "Shop:Skin"}));
    EXPECT_TRUE(engine::Log::Contains("已拥有传出值SkinRabbit"));
}

TEST_F(AnalyticsTest, FightTimeCountsScaledFrameTimeWhileRunning) {
    // The fixture has no world of its own, and frames are needed to move the time on.
    engine::World world;
    engine::Time::SetTimeScale(0.5f);
    Analytics::SetTimeB(true);
    for (int frame = 0; frame < 3780; ++frame) {  // 75.6 s of frames at half speed: 37.8 s of game time
        // The frame comes first, so that SetTimeT adds the scaled time of the frame just run, 0.01
        // s here.
        world.Frame(0.02f);
        Analytics::SetTimeT();
    }
    Analytics::FightTime();
    // Called once more after the report to show that a stopped timer adds nothing.
    Analytics::SetTimeT();
    EXPECT_FALSE(Analytics::bTime);
    EXPECT_EQ(Analytics::tTime, 0.0f);
    EXPECT_EQ(AttributionLines().back()["values"], (Json{{"FightTime", "37.80"}}));
    EXPECT_EQ(Value(Received(1)[0], "data"), "37.80");
    EXPECT_TRUE(engine::Log::Contains("计时打点37.80"));
}
