#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/AppProcess.h"

using nlohmann::json;
using testsupport::AppProcess;
using testsupport::TempDir;

namespace {

// The real game in the first arena, driven through the automation driver, past the countdown.
struct WeaponFight {
    explicit WeaponFight(std::vector<std::string> extra = {}) : app(dir.path(), Args(extra)) {
        for (int i = 0; i < 900 && !Send({{"cmd", "get"}, {"component", "GM"}, {"field", "countDownOver"}})["value"].get<bool>(); ++i)
            Frames(5);
    }
    static std::vector<std::string> Args(std::vector<std::string> extra) {
        std::vector<std::string> args{"--fight", "1", "--seed", "11"};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
    json Send(const json& command) {
        json answer = app.Send(command);
        EXPECT_TRUE(answer.value("ok", false)) << command.dump() << " -> " << answer.dump();
        return answer;
    }
    void Frames(int n) { Send({{"cmd", "frames"}, {"n", n}}); }
    void Seconds(double s) { Send({{"cmd", "seconds"}, {"s", s}}); }
    json Get(const std::string& path, const char* component, const char* field) {
        return Send({{"cmd", "get"}, {"path", path}, {"component", component}, {"field", field}})["value"];
    }
    void Set(const std::string& path, const char* component, const char* field, const json& value) {
        Send({{"cmd", "set"}, {"path", path}, {"component", component}, {"field", field}, {"value", value}});
    }
    json Fighter(int i, const char* field) { return Get(Name(i), "PlayerCtrl", field); }
    bool Exists(const std::string& name) { return Send({{"cmd", "find"}, {"name", name}})["exists"].get<bool>(); }
    json Weapon(const std::string& name, const char* component, const char* field) {
        return Send({{"cmd", "get"}, {"name", name}, {"component", component}, {"field", field}})["value"];
    }
    // Moves fighter i's whole body so that its root stands above (x, z).
    void Place(int i, float x, float z) {
        json body = Get(Name(i) + "/Vek_Root", "Transform", "position");
        json root = Get(Name(i), "Transform", "position");
        Set(Name(i), "Transform", "position",
            {root[0].get<float>() + x - body[0].get<float>(), root[1].get<float>(), root[2].get<float>() + z - body[2].get<float>()});
    }
    json RootPosition(int i) { return Get(Name(i) + "/Vek_Root", "Transform", "position"); }
    // The other fighters wait far off on the arena's far side, out of the way.
    void ClearTheFloor(int keep) {
        for (int i = 1; i < 6; ++i)
            if (i != keep) Place(i, 6 + i, 8);
        for (int i = 1; i < 6; ++i) Set(Name(i), "PlayerCtrl", "loseControlTime", 0);
    }
    static std::string Name(int i) { return "Fighter_" + std::to_string(i); }

    TempDir dir;
    AppProcess app;
};

}  // namespace

TEST(WeaponScenario, ThePlayerWalksOntoAPanHitsWithItUsesItUpAndItDrops) {
    WeaponFight fight;
    fight.ClearTheFloor(1);
    fight.Place(0, -3, -3);
    json at = fight.RootPosition(0);
    // A pan on the boards a step ahead (the stick's up is the world's +z); the player walks onto it.
    std::string pan = fight.Send({{"cmd", "weapon"}, {"id", 1}, {"at", {-3, at[1].get<float>() - 0.6f, -1.6f}}})["name"];
    EXPECT_EQ(fight.Weapon(pan, "SHWponLogic", "CanPick"), true);
    for (int i = 0; i < 20 && fight.Fighter(0, "CurWpon") != pan; ++i)
        fight.Send({{"cmd", "stick"}, {"x", 0}, {"y", 1}, {"s", 0.1}});
    fight.Send({{"cmd", "stick"}, {"x", 0}, {"y", 0}, {"s", 0.3}});
    ASSERT_EQ(fight.Fighter(0, "CurWpon"), pan);
    EXPECT_EQ(fight.Fighter(0, "State"), "Equip");
    EXPECT_EQ(fight.Fighter(0, "DamageWeapon"), 12) << "the pan's row of the weapon table";
    EXPECT_EQ(fight.Weapon(pan, "SHWponLogic", "RemainHitCount"), 5);

    // Every swing at the dummy in front lands the hand's and the pan's damage together.
    int weaponHit = fight.Fighter(0, "DamageHand").get<int>() + 12;
    fight.Set(fight.Name(1), "PlayerCtrl", "HP", 100000);
    int landed = 0;
    for (int swing = 0; swing < 5 && fight.Fighter(0, "CurWpon") == pan; ++swing) {
        fight.Set(fight.Name(1), "PlayerCtrl", "loseControlTime", 0);
        json me = fight.RootPosition(0);
        json forward = fight.Get("Fighter_0/Vek_Root", "Transform", "forward");
        fight.Place(1, me[0].get<float>() + forward[0].get<float>() * 1.1f, me[2].get<float>() + forward[2].get<float>() * 1.1f);
        fight.Frames(2);
        int before = fight.Fighter(1, "HP").get<int>();
        fight.Send({{"cmd", "press"}, {"button", "attack"}});
        fight.Seconds(1.3);
        int lost = before - fight.Fighter(1, "HP").get<int>();
        if (lost > 0) {
            EXPECT_GE(lost, weaponHit) << "swing " << swing;
            ++landed;
        }
    }
    EXPECT_GE(landed, 3) << "most swings at a fighter a step ahead land";
    // Five uses spend the pan: it is flung away and the player fights unarmed again.
    fight.Seconds(0.5);
    EXPECT_EQ(fight.Fighter(0, "CurWpon"), "");
    EXPECT_EQ(fight.Fighter(0, "State"), "Balance");
    fight.Seconds(1.2);
    EXPECT_FALSE(fight.Exists(pan)) << "a dropped weapon is removed";
}
