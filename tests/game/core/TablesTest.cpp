/*
 * Checks the data tables at two levels. The TablesTest cases go through the manager singletons,
 * which read sheets from the asset root, and verify the shipped keys and balance as well as lookup
 * through the type registry. The SheetLoaderTest cases hand text directly to LoadSheet to pin down
 * the sheet format: a line of column switches, a free line, a line of column names, then the rows.
 * Problems in a sheet show up as log lines, so the tests read the log along with the rows.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/AssetPaths.h"
#include "engine/core/Log.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "game/core/FightMoney_DataMgr.h"
#include "game/core/Level_sceneMgr.h"
#include "game/core/Max_level_dataMgr.h"
#include "game/core/Outfit_DataMgr.h"
#include "game/core/Player_DataMgr.h"
#include "game/core/Player_Name_DataMgr.h"
#include "game/core/SheetLoader.h"
#include "game/core/Upgrade_DataMgr.h"
#include "game/core/Weapon_DataMgr.h"
#include "tests/game/core/ScratchFolder.h"

using namespace knockabout;

namespace {

// Both ends are included, so Range(1, 7) has seven keys and Range(0, 11) twelve.
std::vector<int> Range(int first, int last) {
    std::vector<int> keys(last - first + 1);
    std::iota(keys.begin(), keys.end(), first);
    return keys;
}

// Returns the texts rather than a count, so a failed comparison with an empty list prints the
// errors themselves.
std::vector<std::string> ErrorLines() {
    std::vector<std::string> errors;
    for (const LogLine& line : Log::Since(0))
        if (line.level == LogLevel::Error) errors.push_back(line.text);
    return errors;
}

// Parses text without a file or a manager. The name Crafted given here is the table name that the
// expected log messages quote.
template <class Bean>
BeanDictionary Load(std::string_view text) {
    BeanDictionary rows;
    LoadSheet("Crafted", text, BeanTypeFor<Bean>(), rows);
    return rows;
}

// The cast is unchecked, so Bean must be the type the rows were loaded with. The reference points
// into the dictionary and is good only as long as that lives.
template <class Bean>
const Bean& Row(const BeanDictionary& rows, int key) {
    const IDataBean* bean = rows.Find(key);
    EXPECT_NE(bean, nullptr) << "no row " << key;
    return *static_cast<const Bean*>(bean);
}

class TablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::Clear();
        AssetPaths::SetAssetRoot(KNOCKABOUT_ASSETS);
    }
    // Some tests point the asset root at a scratch folder, so it is set back to the real assets
    // afterwards.
    void TearDown() override { AssetPaths::SetAssetRoot(KNOCKABOUT_ASSETS); }
    World world;
};

}  // namespace

TEST_F(TablesTest, BuiltInTablesHoldEveryKeyTheGameAsksFor) {
    EXPECT_EQ(Player_DataMgr::instance().Keys(), Range(1, 7));
    EXPECT_EQ(Weapon_DataMgr::instance().Keys(), Range(1, 8));
    EXPECT_EQ(Outfit_DataMgr::instance().Keys(), Range(0, 11));
    EXPECT_EQ(Max_level_dataMgr::instance().Keys(), Range(1, 6));
    EXPECT_EQ(FightMoney_DataMgr::instance().Keys(), Range(1, 6));
    EXPECT_EQ(Level_sceneMgr::instance().Keys(), Range(1, 3));
    EXPECT_EQ(Player_Name_DataMgr::instance().Keys(), Range(1, 789));
    // The number of levels is left open so that more can be added, but they must start at 1 and
    // have no gaps.
    std::vector<int> levels = Upgrade_DataMgr::instance().Keys();
    ASSERT_GE(levels.size(), 10u);
    EXPECT_EQ(levels, Range(1, static_cast<int>(levels.size())));
    // Comes last because it covers the loading of the tables asked for above: none may have logged
    // an error.
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
}

TEST_F(TablesTest, BuiltInRowsFitTheEconomy) {
    Player_DataMgr& fighters = Player_DataMgr::instance();
    // The sign of the price carries meaning: zero is owned from the start, negative is not for
    // sale, positive can be bought.
    EXPECT_EQ(fighters.GetDataById(1)->Price, 0) << "the starting fighter is owned";
    EXPECT_LT(fighters.GetDataById(4)->Price, 0) << "the sign-in reward is not sold";
    for (int id : {5, 6, 7}) EXPECT_GT(fighters.GetDataById(id)->Price, 0) << "task good " << id;
    const Player_DataBean& base = *fighters.GetDataById(1);
    // The first fighter is the yardstick, with multipliers of exactly 1.
    for (float multiplier : {base.Attack, base.Crit, base.HeadButt, base.Kick, base.CritChance}) EXPECT_EQ(multiplier, 1.0f);
    EXPECT_EQ(fighters.GetDataById(1)->Path, "Player_1");

    Weapon_DataMgr& weapons = Weapon_DataMgr::instance();
    EXPECT_EQ(weapons.GetDataById(1)->Name, "Pan");
    EXPECT_EQ(weapons.GetDataById(3)->Name, "Gun");
    EXPECT_EQ(weapons.GetDataById(4)->Name, "Hammer");
    for (int id : {7, 8}) EXPECT_LT(weapons.GetDataById(id)->Price, 0) << "sign-in reward " << id;
    for (int id = 1; id <= 8; ++id) {
        EXPECT_GT(weapons.GetDataById(id)->UsageTimes, 0);
        EXPECT_GT(weapons.GetDataById(id)->Attack, 0);
    }

    // Every attribute grows with the level and each level costs more than the one before.
    Upgrade_DataMgr& upgrades = Upgrade_DataMgr::instance();
    // Stays null for the first level, which has nothing to be compared with.
    const Upgrade_DataBean* previous = nullptr;
    for (int level : upgrades.Keys()) {
        const Upgrade_DataBean* row = upgrades.GetDataById(level);
        if (previous) {
            EXPECT_GT(row->Blood, previous->Blood);
            EXPECT_GT(row->Attack, previous->Attack);
            EXPECT_GT(row->Crit, previous->Crit);
            EXPECT_GT(row->HeadButt, previous->HeadButt);
            EXPECT_GT(row->Kick, previous->Kick);
            EXPECT_GT(row->CritChance, previous->CritChance);
            EXPECT_GT(row->Price, previous->Price);
        }
        // The chance has to keep growing yet stay below certainty, so new levels must fit under 1.
        EXPECT_LT(row->CritChance, 1.0f);
        previous = row;
    }
    EXPECT_EQ(upgrades.GetDataById(1)->Blood, 100.0f) << "a level-1 fighter has the template's health";

    // The last level ends a limit step of every attribute, so no bar stops half-way.
    for (int skill = 1; skill <= 6; ++skill) {
        int perStep = Max_level_dataMgr::instance().GetDataById(skill)->Maxlevel;
        ASSERT_GT(perStep, 0);
        // With a step of 5, for example, 10 levels come out even and 12 would leave a remainder of
        // 2.
        EXPECT_EQ(static_cast<int>(upgrades.idDataDic.size()) % perStep, 0) << "skill " << skill;
    }

    // Gold falls strictly from first place to sixth, so two placings may not pay the same.
    FightMoney_DataMgr& money = FightMoney_DataMgr::instance();
    for (int placing = 2; placing <= 6; ++placing)
        EXPECT_LT(money.GetDataById(placing)->Gold, money.GetDataById(placing - 1)->Gold);

    // A set drops duplicates, so a size of three means that no two levels share a scene. The name
    // check below works the same way.
    std::set<std::string> scenes;
    for (int id = 1; id <= 3; ++id) scenes.insert(Level_sceneMgr::instance().GetDataById(id)->Path);
    EXPECT_EQ(scenes.size(), 3u);

    std::set<std::string> names;
    for (int id = 1; id <= 789; ++id) names.insert(Player_Name_DataMgr::instance().GetDataById(id)->Name);
    EXPECT_EQ(names.size(), 789u);
    EXPECT_FALSE(names.contains(""));
    EXPECT_TRUE(Log::Contains("Names: 789"));
}

TEST_F(TablesTest, ManagerLivesOnAPersistentObjectNamedAsItsType) {
    Player_DataMgr& first = Player_DataMgr::instance();
    EXPECT_EQ(&Player_DataMgr::instance(), &first);
    EXPECT_EQ(first.gameObject()->name, "Player_DataMgr");
    EXPECT_TRUE(first.gameObject()->persistent());
    // The log holds the beginning of the raw sheet, which is its line of column switches.
    EXPECT_TRUE(Log::Contains("path: Player_Data txt: 1\t1\t"));
    EXPECT_EQ(first.GetDataById(0), nullptr);
}

TEST_F(TablesTest, AutomationDriverCanLookUpRows) {
    const TypeInfo* type = Registry::FindType("Weapon_DataMgr");
    ASSERT_NE(type, nullptr);
    ASSERT_TRUE(type->instance);
    void* self = type->instance();
    // The registry hands out an untyped pointer, which must be the very object that game code
    // uses.
    EXPECT_EQ(self, &Weapon_DataMgr::instance());
    const MethodInfo* lookup = type->FindMethod("GetDataById", 1, self);
    ASSERT_NE(lookup, nullptr);
    // Arguments go in as a JSON array and the row comes back as a JSON object; an id without a row
    // gives JSON null, which compares equal to nullptr.
    nlohmann::json row = lookup->call(self, nlohmann::json::array({3}));
    EXPECT_EQ(row["Id"], 3);
    EXPECT_EQ(row["Name"], "Gun");
    EXPECT_EQ(lookup->call(self, nlohmann::json::array({99})), nullptr);

    nlohmann::json fighter = *Player_DataMgr::instance().GetDataById(2);
    // The float nearest 1.15 widens to a double of about 1.14999998, so a plain conversion would
    // print those digits instead of 1.15.
    EXPECT_EQ(fighter.dump().find("1.149999"), std::string::npos) << "floats read as written: " << fighter.dump();
    EXPECT_EQ(fighter["Attack"].dump(), "1.15");
}

TEST_F(TablesTest, MissingAssetLeavesAnEmptyTableAndSaysSo) {
    ScratchFolder assets;
    // Set before the manager is first asked for, because the table is read from the root in force
    // at that time. The folder is empty, so there is no sheet to find.
    AssetPaths::SetAssetRoot(assets.path());
    Level_sceneMgr& scenes = Level_sceneMgr::instance();
    EXPECT_TRUE(scenes.idDataDic.empty());
    EXPECT_EQ(scenes.GetDataById(1), nullptr);
    EXPECT_TRUE(Log::Contains("Table \"Level_scene\" cannot be read"));
}

TEST_F(TablesTest, CraftedAssetRootReplacesTheBuiltInTable) {
    ScratchFolder assets;
    assets.Write("Resources/FightMoney_Data.tsv", "1\t1\t1\n\nid\trangking\tgold\n1\t6\t999\n");
    AssetPaths::SetAssetRoot(assets.path());
    EXPECT_EQ(FightMoney_DataMgr::instance().GetDataById(1)->Gold, 999);
    // A single row shows that the crafted sheet replaces the built-in six instead of being merged
    // with them.
    EXPECT_EQ(FightMoney_DataMgr::instance().idDataDic.size(), 1u);
}

TEST(SheetLoaderTest, SheetFormEdgeCases) {
    // A placing is looked up by key, whatever the placing column says; CR LF and a trailing empty
    // line make no difference.
    const char* money = "1\t1\t1\nnotes\nid\trangking\tgold\n1\t1\t300\n2\t2\t200\n3\t1\t150\n";
    BeanDictionary plain = Load<FightMoney_DataBean>(money);
    BeanDictionary windows = Load<FightMoney_DataBean>(
        "1\t1\t1\r\nnotes\r\nid\trangking\tgold\r\n1\t1\t300\r\n2\t2\t200\r\n3\t1\t150\r\n\r\n");
    ASSERT_EQ(plain.size(), 3u);
    ASSERT_EQ(windows.size(), 3u);
    // Row 3 has placing 1; a lookup by placing would have found the 300 of the first row.
    EXPECT_EQ(Row<FightMoney_DataBean>(plain, 3).Gold, 150);
    EXPECT_EQ(Row<FightMoney_DataBean>(windows, 3).Gold, 150);
    EXPECT_EQ(plain.Find(0), nullptr);

    // A column switched off in line 1 stays at its default though named and filled; lower-case
    // names bind to the capitalised fields; enumeration follows the sheet, not the keys.
    BeanDictionary weapons = Load<Weapon_DataBean>(
        "1\t1\t\t1\t1\n\nid\tname\tprice\tattack_factor\tusageTimes\n7\tMallet\t500\t3.5\t4\n2\tForks\t100\t2\t6\n");
    const Weapon_DataBean& mallet = Row<Weapon_DataBean>(weapons, 7);
    EXPECT_EQ(mallet.Price, 0);
    EXPECT_EQ(mallet.Attack_factor, 3.5f);
    EXPECT_EQ(mallet.UsageTimes, 4);
    EXPECT_EQ(mallet.Name, "Mallet");
    // Key 7 stands first in the sheet and so comes first here, ahead of the smaller key 2.
    EXPECT_EQ(weapons.begin()->key, 7);
}

TEST(SheetLoaderTest, FaultsAreLoggedWithTableLineAndColumnAndLoadingGoesOn) {
    Log::Clear();
    BeanDictionary rows = Load<Player_DataBean>(
        "1\t1\t1\t1\n"
        "\n"
        "id\tname\tcolour\tattack\n"
        "1\tAda\tred\t1.5\n"
        "2\tBo\tblue\tstrong\n"     // attack does not convert: default, row kept
        "x\tCy\tgreen\t1\n"         // key does not convert: row skipped
        "1\tDup\tpink\t2\n"         // key taken: row skipped, first kept
        "3\tShort\n"                // wrong cell count: skipped
        "\n"                        // empty: skipped silently
        "4\tDee\tgrey\t+0.5\n");
    // Rows 1, 2 and 4 remain; a cell that does not convert costs the value but not the row.
    EXPECT_EQ(rows.size(), 3u);
    EXPECT_EQ(Row<Player_DataBean>(rows, 1).Name, "Ada");
    EXPECT_EQ(Row<Player_DataBean>(rows, 1).Attack, 1.5f);
    EXPECT_EQ(Row<Player_DataBean>(rows, 2).Attack, 0.0f);
    // A leading plus sign is accepted in a number.
    EXPECT_EQ(Row<Player_DataBean>(rows, 4).Attack, 0.5f);

    EXPECT_TRUE(Log::Contains("Table \"Crafted\" line 3, column 3 \"colour\": Player_DataBean has no field Colour"));
    EXPECT_TRUE(Log::Contains("Table \"Crafted\" line 5, column 4 \"attack\": \"strong\" is not a valid float"));
    EXPECT_TRUE(Log::Contains("Table \"Crafted\" line 6, column 1 \"id\": key \"x\" is not an int"));
    EXPECT_TRUE(Log::Contains("Table \"Crafted\" line 7: key 1 is already used"));
    EXPECT_TRUE(Log::Contains("Table \"Crafted\" line 8: 2 cells where line 3 names 4 columns"));
    // One each for the unknown column, the bad number, the bad key, the repeated key and the short
    // row. The unknown column is reported once at its heading, not again for each row.
    EXPECT_EQ(ErrorLines().size(), 5u) << "the empty line is not reported";
}

TEST(SheetLoaderTest, SwitchedOffKeyColumnStillKeysTheRows) {
    Log::Clear();
    BeanDictionary rows = Load<Level_sceneBean>("\t1\t1\n\nid\tname\tpath\n2\tDocks\tLevel_2\n");
    EXPECT_EQ(Row<Level_sceneBean>(rows, 2).Path, "Level_2");
    // The key is still read from the first column, but the bean's own Id field is not filled, so
    // code must not rely on Id matching the key.
    EXPECT_EQ(Row<Level_sceneBean>(rows, 2).Id, 0);
    EXPECT_TRUE(Log::Contains("Table \"Crafted\" line 1: the first column is switched off"));

    // A sheet that ends after its switches yields no rows and a log entry instead of a failure.
    EXPECT_TRUE(Load<Level_sceneBean>("1\t1\t1\n").empty());
    EXPECT_TRUE(Log::Contains("Table \"Crafted\" has no line of column names"));
}
