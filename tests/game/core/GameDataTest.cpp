/*
 * Checks how the player record travels between memory and UserData.dat. Init starts from the
 * defaults and lays the file's members over them, Save writes the record's text through a
 * temporary file, and most tests go round that loop and compare text or fields. The fixture points
 * the data folder at a scratch directory and freezes the clock, which makes file names with a time
 * in them predictable. The last test reaches the same record through the type registry instead of
 * the file.
 */
#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/AssetPaths.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/scene/Registry.h"
#include "game/core/GameData.h"
#include "tests/game/core/ScratchFolder.h"

using namespace engine;
using namespace knockabout;

namespace {

// The exact text of a default record, which the fresh, missing-file and broken-file tests compare
// against. Order, spacing and number form all count, so a new or moved record field has to be
// changed here in the same position.
const char* kFreshRecord =
    R"({"playerName":"","level":0,"coin":0,"taskCoin":0,"playerId":1,"outfitId":-1,"weaponId":-1,"difficulty":1.0,)"
    R"("difficultyMoney":0,"bloodLevel":1,"attackLevel":1,"critDamageLevel":1,"headButtLevel":1,"kickLevel":1,)"
    R"("critChangeLevel":1,"isReachLimit_blood":false,"isReachLimit_attack":false,"isReachLimit_critDamage":false,)"
    R"("isReachLimit_headButt":false,"isReachLimit_kick":false,"isReachLimit_critChange":false,"showSelectUi":true,)"
    R"("continuousSelect":false,"selectSum":0,"continuousSelectSum":0,"havePlayers":[1],"haveWeapons":[],)"
    R"("haveOutfits":[],"lastDate":0,"todyTime":0.0,"isLuckyDraw":false,"getSchedule":[0,0,0,0,0],)"
    R"("dailyTasks":[0,0,0,0,0,0],"dailyDamage":0,"dailyKill":0,"signIn":[0,0,0,0,0,0,0],"signInNumber":0,)"
    R"("guideIsOk":false,"guideCount":0})";

class GameDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::Clear();
        previousDataDir_ = AssetPaths::DataDir();
        AssetPaths::SetDataDir(folder.path());
        // The name of a file put aside contains this time, so the broken-file test can spell it
        // out.
        WallClock::Set(*LocalDateTime::ParseIso("2024-03-05T10:00:00"));
    }
    // Runs before the fixture's members are destroyed, so the data folder setting is moved off the
    // scratch folder while that still exists.
    void TearDown() override {
        AssetPaths::SetDataDir(previousDataDir_);
        WallClock::UseSystemClock();
    }

    GameData& game = GameData::Instance();
    ScratchFolder folder;
    // Built from folder, so it must stay declared after it: members are initialised in declaration
    // order.
    std::filesystem::path save = folder.path() / "UserData.dat";

private:
    std::filesystem::path previousDataDir_;
};

}  // namespace

TEST_F(GameDataTest, FreshRecordIsWrittenInFieldOrderWithoutSpaces) {
    game.Init();
    EXPECT_EQ(GameData::SavePath(), save);
    EXPECT_EQ(game.data.ToFileText(), kFreshRecord);
    ASSERT_TRUE(game.Save());
    EXPECT_EQ(ReadTextFile(save), std::string(kFreshRecord));
    // The ordered JSON type keeps insertion order; the plain nlohmann::json type would sort the
    // members by name.
    EXPECT_EQ(nlohmann::ordered_json(game.data).dump(), kFreshRecord);
}

TEST_F(GameDataTest, SaveAndLoadReproduceEveryFieldAndFloatsExactly) {
    game.Init();
    GameDataStruct& d = game.data;
    d.playerName = "Ann \"the \\ fist\" 拳王 🥊";
    d.coin = 1250;
    d.havePlayers = {1, 4, 5};
    d.haveWeapons = {7};
    d.signIn = {2, 2, 1, 0, 0, 0, 0};
    d.guideIsOk = true;
    d.difficulty = 1.0f;
    for (int i = 0; i < 3; ++i) d.difficulty += 0.1f;  // not the float nearest 1.3
    std::string written;
    // Each value is saved, reloaded and compared. The set covers the largest float, a negative
    // zero, a tiny number and 16777217, which a float already rounds to 16777216. The accumulated
    // difficulty comes last because the text left in written is searched for it after the loop.
    for (float value : {37.25f, 0.1f, 1234.5677f, 1e-7f, 3.4028235e38f, -0.0f, 16777217.0f, d.difficulty}) {
        d.todyTime = value;
        ASSERT_TRUE(game.Save());
        written = *ReadTextFile(save);
        game.Init();
        // Compares bits, since an ordinary comparison would call -0.0 and 0.0 equal and miss a
        // lost sign.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(game.data.todyTime), std::bit_cast<std::uint32_t>(value)) << written;
        EXPECT_EQ(game.data.ToFileText(), written);
    }
    EXPECT_EQ(game.data.playerName, "Ann \"the \\ fist\" 拳王 🥊");
    EXPECT_EQ(game.data.havePlayers, (std::vector<int>{1, 4, 5}));
    EXPECT_NE(written.find(R"("todyTime":1.3000001)"), std::string::npos) << "shortest exact form: " << written;
    // The search starts at the level member because the player name before it contains spaces of
    // its own.
    EXPECT_EQ(written.find(' ', written.find("\"level\"")), std::string::npos) << "no spaces between tokens";
}

TEST_F(GameDataTest, NameThatIsNotUtf8StillSaves) {
    game.Init();
    game.data.playerName = "Ab\xE6\x8B";  // cut in the middle of a character
    ASSERT_TRUE(game.Save());
    game.Init();
    // The two leftover bytes start a three-byte character; together they become one U+FFFD
    // replacement character, and the save goes through.
    EXPECT_EQ(game.data.playerName, "Ab\xEF\xBF\xBD");
}

TEST_F(GameDataTest, FileMembersOverlayTheDefaults) {
    folder.Write("UserData.dat", R"({"coin":500})");
    game.Init();
    // The expected record is a default one with a single change, so any other member disturbed by
    // the load shows up in the text comparison.
    GameDataStruct expected;
    expected.coin = 500;
    EXPECT_EQ(game.data.ToFileText(), expected.ToFileText());
    EXPECT_EQ(game.data.havePlayers, std::vector<int>{1});
    EXPECT_EQ(game.data.signIn.size(), 7u);

    // Unknown members are ignored; a member of the wrong type keeps its default and is reported.
    folder.Write("UserData.dat", R"({"retired":true,"level":"three","coin":7})");
    game.Init();
    EXPECT_EQ(game.data.level, 0);
    EXPECT_EQ(game.data.coin, 7);
    EXPECT_TRUE(Log::Contains("member \"level\": expected a number"));
}

// Hostile values in a save that parses: each member is refused (default kept) or clamped, with the
// member and the value in the log, and the rest of the file still loads.
TEST_F(GameDataTest, HostileNumbersAreRefusedOrClampedNeverWrapped) {
    struct Case {
        const char* member;
        const char* value;
        const char* expected;  // the member as the record then holds it
        // Part of the message to look for, or null where the value is accepted and no message is
        // expected.
        const char* logged;
    };
    // Whole-number members clamp to the int range, accept 4.0 and refuse 2.5 or a boolean. In a
    // list the faulty element alone is dropped or clamped, so [1, 2.5] becomes [1]. Lists of fixed
    // length are cut or filled with zeros: [2, 1] for signIn becomes seven entries.
    const Case cases[] = {
        {"coin", "3000000000", "2147483647", "\"coin\": 3000000000 is out of range; clamped to 2147483647"},
        {"coin", "-3000000000", "-2147483648", "clamped to -2147483648"},
        {"coin", "1e300", "2147483647", "\"coin\": 1e+300 is out of range"},
        {"level", "2.5", "0", "\"level\": expected a whole number, found the fraction 2.5"},
        {"level", "true", "0", "\"level\": expected a number, found true"},
        {"level", "4.0", "4", nullptr},
        {"difficulty", "1e39", "3.4028235e+38", "\"difficulty\": 1e+39 is out of range"},
        {"difficulty", "false", "1.0", "\"difficulty\": expected a number, found false"},
        {"havePlayers", "[1, 2.5]", "[1]", "\"havePlayers\": expected a whole number"},
        {"haveWeapons", "[3, 4000000000]", "[3,2147483647]", "\"haveWeapons\": [3,4000000000] is out of range"},
        {"signIn", "[2, 1]", "[2,1,0,0,0,0,0]", "\"signIn\" had the wrong length"},
        {"dailyTasks", "[1,1,1,1,1,1,1,1,1]", "[1,1,1,1,1,1]", "\"dailyTasks\" had the wrong length"},
        {"getSchedule", "[]", "[0,0,0,0,0]", "\"getSchedule\" had the wrong length"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " = " + c.value);
        Log::Clear();
        // For the first case this gives {"taskCoin":9,"coin":3000000000}; taskCoin is the healthy
        // neighbour that has to survive.
        folder.Write("UserData.dat", std::string(R"({"taskCoin":9,")") + c.member + "\":" + c.value + "}");
        game.Init();
        nlohmann::json loaded = nlohmann::json::parse(game.data.ToFileText());
        EXPECT_EQ(loaded[c.member].dump(), c.expected);
        EXPECT_EQ(game.data.taskCoin, 9) << "the rest of the file loads";
        if (c.logged) {
            EXPECT_TRUE(Log::Contains(c.logged));
        }
        EXPECT_TRUE(std::filesystem::exists(save)) << "a file that parses is not put aside";
    }
}

TEST_F(GameDataTest, MissingFileMeansFirstStart) {
    // A value left in memory shows that Init goes back to the defaults even when there is no file
    // to read.
    game.data.coin = 99;
    game.Init();
    EXPECT_EQ(game.data.ToFileText(), kFreshRecord);
    EXPECT_FALSE(std::filesystem::exists(save)) << "loading writes nothing";
}

TEST_F(GameDataTest, BrokenFileIsKeptAsideAndTheDefaultsStand) {
    // A number beyond a double's range does not parse either.
    for (const char* broken : {R"({"coin":500,)", R"({"coin":1e400})", "[1,2,3]", ""}) {
        SCOPED_TRACE(broken);
        // Clears the file put aside by the previous round; otherwise the same second would give
        // this round's file a numbered name.
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) std::filesystem::remove(entry);
        Log::Clear();
        folder.Write("UserData.dat", broken);
        game.Init();
        EXPECT_EQ(game.data.ToFileText(), kFreshRecord);
        EXPECT_FALSE(std::filesystem::exists(save));
        std::filesystem::path aside = folder.path() / "UserData.dat.corrupt-20240305-100000";
        EXPECT_EQ(ReadTextFile(aside), std::string(broken));
        EXPECT_TRUE(Log::Contains("Save file " + save.string()));
        EXPECT_TRUE(Log::Contains("kept as " + aside.string()));
    }

    // A second bad file in the same second gets its own name; saving leaves the kept files alone.
    folder.Write("UserData.dat", "{");
    game.Init();
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "UserData.dat.corrupt-20240305-100000-2"));
    ASSERT_TRUE(game.Save());
    // Still holds the empty text of the loop's last round, so neither the second bad file nor the
    // save overwrote it.
    EXPECT_EQ(ReadTextFile(folder.path() / "UserData.dat.corrupt-20240305-100000"), std::string(""));
}

TEST_F(GameDataTest, SaveReplacesTheFileWholeOrNotAtAll) {
    game.Init();
    game.data.coin = 10;
    ASSERT_TRUE(game.Save());
    game.data.coin = 20;
    ASSERT_TRUE(game.Save());
    EXPECT_EQ(*ReadTextFile(save), game.data.ToFileText());
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "UserData.dat.tmp"));

    // When the new text cannot be written, the old file stays as it was.
    std::filesystem::create_directory(folder.path() / "UserData.dat.tmp");
    game.data.coin = 30;
    // The directory just made occupies the temporary file's name, so the new text has nowhere to
    // go and Save reports failure.
    EXPECT_FALSE(game.Save());
    game.Init();
    EXPECT_EQ(game.data.coin, 20);
    EXPECT_TRUE(Log::Contains("UserData.dat.tmp"));
}

TEST_F(GameDataTest, ATemporaryFileLeftByAKilledSaveIsRemovedAtTheNextStart) {
    folder.Write("UserData.dat", R"({"coin":40})");
    // Cut off in mid-object, as an interrupted write would leave it. The value 40 must come from
    // the finished file, not from this one.
    folder.Write("UserData.dat.tmp", R"({"coin":4)");
    game.Init();
    EXPECT_EQ(game.data.coin, 40);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "UserData.dat.tmp"));
    EXPECT_TRUE(Log::Contains("left by a save that did not finish"));
}

TEST_F(GameDataTest, AutomationDriverReadsAndOverlaysTheRecord) {
    game.Init();
    game.data.level = 4;
    const TypeInfo* type = Registry::FindType("GameData");
    ASSERT_NE(type, nullptr);
    void* self = type->instance();
    const FieldInfo* data = type->FindField("data", self);
    ASSERT_NE(data, nullptr);
    // Setting through the registry merges the given members into the live record. Unlike loading a
    // file, which keeps the default and logs, a value of the wrong type throws here.
    data->set(self, nlohmann::json{{"coin", 500}}, FieldContext{});
    EXPECT_EQ(game.data.coin, 500);
    EXPECT_EQ(game.data.level, 4) << "members not given keep their values";
    EXPECT_EQ(data->get(self)["coin"], 500);
    EXPECT_THROW(data->set(self, nlohmann::json{{"coin", "many"}}, FieldContext{}), std::invalid_argument);
}
