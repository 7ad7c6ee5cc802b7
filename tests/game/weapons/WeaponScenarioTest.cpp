#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/fighter/TargetChoice.h"
#include "support/AppProcess.h"

using nlohmann::json;
using testsupport::AppProcess;
using testsupport::TempDir;

namespace {

// The real game, driven through the automation driver, past the countdown: the first arena, or
// the fighter lab (still dummies in a walled yard, a tutorial mode: the player takes no damage).
struct WeaponFight {
    explicit WeaponFight(std::vector<std::string> args = {"--fight", "1", "--seed", "11"}, json save = nullptr)
        : app(WithSave(dir.path(), save), args) {
        lab = std::find(args.begin(), args.end(), "FighterLab") != args.end();
        for (int i = 0; i < 900 && !Send({{"cmd", "get"}, {"component", "GM"}, {"field", "countDownOver"}}).value("value", false); ++i)
            Frames(5);
    }
    // The data folder, with `save` as its save file unless it is null.
    static std::filesystem::path WithSave(const std::filesystem::path& folder, const json& save) {
        if (!save.is_null()) std::ofstream(folder / "UserData.dat") << save.dump();
        return folder;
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
    // Fighter i `metres` ahead of the player's fighter.
    void PutAhead(int i, float metres) {
        json me = RootPosition(0);
        json forward = Get(Name(0) + "/Vek_Root", "Transform", "forward");
        Place(i, me[0].get<float>() + forward[0].get<float>() * metres, me[2].get<float>() + forward[2].get<float>() * metres);
    }
    json RootPosition(int i) { return Get(Name(i) + "/Vek_Root", "Transform", "position"); }
    // The other fighters wait far off on the arena's far side, out of the way.
    void ClearTheFloor(int keep) {
        for (int i = 1; i < 6; ++i)
            if (i != keep) Place(i, 6 + i, 8);
        for (int i = 1; i < 6; ++i) Set(Name(i), "PlayerCtrl", "loseControlTime", 0);
    }
    // Fighter i on its feet and in the fight again, whatever the last hit did to it.
    void StandUp(int i) {
        Set(Name(i), "PlayerCtrl", "loseControlTime", 0);
        json balance = Fighter(i, "BalanceComp");
        Set(Name(i), "PlayerCtrl", "BalanceComp", {{"Power", balance["TotalPower"]}});
        Send({{"cmd", "call"}, {"name", Name(i)}, {"component", "PlayerCtrl"}, {"method", "SetBalanceState"}, {"args", {"Balance", ""}}});
    }
    std::string Name(int i) const {
        if (lab) return i == 0 ? "Player" : "Dummy" + std::to_string(i);
        return "Fighter_" + std::to_string(i);
    }

    TempDir dir;
    bool lab = false;
    AppProcess app;
};

}  // namespace

TEST(WeaponScenario, ThePlayerWalksOntoAPanHitsWithItUsesItUpAndItDrops) {
    WeaponFight fight;
    // Past the round's opening, in which an opponent steps away from the player to fight another.
    fight.Set(fight.Name(0), "PlayerCtrl", "HP", 100000);
    fight.Seconds(knockabout::TargetChoice::kOpening);
    fight.StandUp(0);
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
        fight.PutAhead(1, 1.1f);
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

TEST(WeaponScenario, TheGunShootsTheFighterAheadAndIsTossedAsideWhenEmpty) {
    WeaponFight fight({"--scene", "FighterLab"});
    std::string gun = fight.Send({{"cmd", "weapon"}, {"id", 3}, {"equip", fight.Name(0)}})["name"];
    ASSERT_EQ(fight.Fighter(0, "CurWpon"), gun);
    EXPECT_EQ(fight.Fighter(0, "DamageWeapon"), 8);
    int shotDamage = fight.Fighter(0, "DamageHand").get<int>() + 8;
    fight.Set(fight.Name(1), "PlayerCtrl", "HP", 100000);
    int hits = 0;
    for (int shot = 0; shot < 8 && fight.Fighter(0, "CurWpon") == gun; ++shot) {
        fight.StandUp(1);
        fight.Place(0, 0, -6);
        fight.PutAhead(1, 3);
        fight.Frames(20);
        int before = fight.Fighter(1, "HP").get<int>();
        fight.Send({{"cmd", "press"}, {"button", "attack"}});
        if (shot == 7) break;
        fight.Seconds(0.7);
        int lost = before - fight.Fighter(1, "HP").get<int>();
        if (lost > 0) {
            EXPECT_GE(lost, shotDamage) << "shot " << shot;
            ++hits;
        }
    }
    EXPECT_GE(hits, 4) << "most shots at a fighter three metres ahead hit";
    // The eighth shot empties it: the gun flies up out of the hand, and the player is unarmed.
    fight.Frames(20);
    EXPECT_EQ(fight.Fighter(0, "CurWpon"), "");
    EXPECT_EQ(fight.Fighter(0, "State"), "Balance");
    json head = fight.Get(fight.Name(0) + "/Head", "Transform", "position");
    json flying = fight.Send({{"cmd", "get"}, {"name", gun}, {"component", "Transform"}, {"field", "position"}})["value"];
    EXPECT_GT(flying[1].get<float>(), head[1].get<float>() + 0.5f) << "tossed away, not dropped at the feet";
}

TEST(WeaponScenario, AFighterKnockedOutWhileHoldingAWeaponDropsIt) {
    WeaponFight fight;
    std::string hammer = fight.Send({{"cmd", "weapon"}, {"id", 4}, {"equip", "Fighter_2"}})["name"];
    ASSERT_EQ(fight.Fighter(2, "CurWpon"), hammer);
    EXPECT_EQ(fight.Fighter(2, "State"), "Equip");
    fight.Send({{"cmd", "call"}, {"name", "Fighter_2"}, {"component", "PlayerCtrl"}, {"method", "OnDamage"}, {"args", {"", 0, 100000}}});
    EXPECT_EQ(fight.Fighter(2, "State"), "Die");
    EXPECT_EQ(fight.Fighter(2, "CurWpon"), "");
    EXPECT_EQ(fight.Weapon(hammer, "WponLogic", "isDestroying"), true);
    fight.Seconds(1.2);
    EXPECT_FALSE(fight.Exists(hammer));
}

TEST(WeaponScenario, TheMillTurretsBallStopsAtTheSacksAndPushesAFighterInItsWay) {
    WeaponFight fight({"--fight", "3", "--seed", "11"});
    // Turned to face the sacks 3 to 4 m north of it, and made to fire at once.
    auto fireTowards = [&](float yaw) {
        fight.Set("Turret", "Transform", "eulerAngles", {0, yaw, 0});
        for (const char* field : {"rotateSpeed", "realRotateSpeed"}) fight.Set("Turret", "GunInScene", field, 0);
        fight.Set("Turret", "GunInScene", "isStop", true);
        fight.Frames(2);
    };
    int shots = fight.Get("Turret", "GunInScene", "shots").get<int>();
    fireTowards(0);
    EXPECT_EQ(fight.Get("Turret", "GunInScene", "shots"), shots + 1);
    fight.Seconds(1.5);
    std::string ball = "TurretBall_" + std::to_string(shots + 1);
    EXPECT_EQ(fight.Get(ball, "GunBullet", "stopped"), true) << "the ball met the sacks";
    json at = fight.Get(ball, "Transform", "position");
    json sack = fight.Get("Islet/Sack_B", "Transform", "position");
    EXPECT_LT(at[2].get<float>(), sack[2].get<float>()) << "stopped in front of them, not through them";

    // A fighter 3 m west of it is pushed further west when the next ball comes.
    json turret = fight.Get("Turret", "Transform", "position");
    float x = turret[0].get<float>() - 3, z = turret[2].get<float>();
    fight.Set(fight.Name(1), "PlayerCtrl", "HP", 100000);
    fight.StandUp(1);
    fight.Place(1, x, z);
    fight.Frames(10);
    float before = fight.RootPosition(1)[0].get<float>();
    fight.Seconds(1.0);  // the turret reloads before it fires again
    fireTowards(270);
    fight.Seconds(1.5);
    EXPECT_LT(fight.RootPosition(1)[0].get<float>(), before - 0.3f);
}

TEST(WeaponScenario, AnOpponentGivenAHammerAtSpawnSwingsItAtThePlayerUntilItIsSpent) {
    // After the tutorial the opponents find weapons at their feet; on this seed the first one
    // stands on a hammer and takes it up.
    WeaponFight fight({"--fight", "1", "--seed", "11"}, {{"guideIsOk", true}});
    ASSERT_EQ(fight.Fighter(1, "CurWpon"), "Weapon_Hammer");
    ASSERT_EQ(fight.Fighter(1, "State"), "Equip");
    const std::string hammer = "Fighter_1/COMP/Weapon_Hammer";
    EXPECT_EQ(fight.Get(hammer, "WponLogic", "RemainHitCount"), 4);
    fight.ClearTheFloor(1);
    fight.Set(fight.Name(0), "PlayerCtrl", "HP", 100000);
    int struck = 0;
    for (int second = 0; second < 20 && fight.Fighter(1, "CurWpon") == "Weapon_Hammer"; ++second) {
        fight.StandUp(0);
        fight.Place(0, -3, -3);
        fight.Frames(2);
        fight.PutAhead(1, 1.6f);
        int before = fight.Fighter(0, "HP").get<int>();
        fight.Seconds(1);
        if (fight.Fighter(0, "HP").get<int>() < before) ++struck;
    }
    EXPECT_GE(struck, 2) << "the opponent's hammer lands on the player";
    EXPECT_EQ(fight.Fighter(1, "CurWpon"), "") << "spent and thrown away";
    EXPECT_NE(fight.Fighter(1, "State"), "Equip");
    fight.Seconds(1.2);
    EXPECT_EQ(fight.Send({{"cmd", "find"}, {"path", hammer}})["exists"], false) << "never to be picked up again";
}

TEST(WeaponScenario, InTheWeaponTutorialTheOpponentsStandStillAndThePlayerTakesNoDamage) {
    WeaponFight fight({"--scene", "FighterLab"});
    fight.Set("GameModeManager", "GameModeManager", "Mode", "GuideWpon");
    std::string hammer = fight.Send({{"cmd", "weapon"}, {"id", 4}, {"equip", fight.Name(1)}})["name"];
    fight.Send({{"cmd", "weapon"}, {"id", 1}, {"equip", fight.Name(0)}});
    fight.PutAhead(1, 1.5f);
    fight.Frames(30);
    json still = fight.RootPosition(1);
    int hp = fight.Fighter(0, "HP").get<int>(), dummyHp = fight.Fighter(1, "HP").get<int>();
    for (int swing = 0; swing < 3; ++swing) {
        fight.Send({{"cmd", "press"}, {"button", "attack"}});
        fight.Seconds(1.3);
    }
    EXPECT_EQ(fight.Fighter(0, "HP"), hp) << "the player takes no damage";
    EXPECT_LT(fight.Fighter(1, "HP").get<int>(), dummyHp) << "the player's pan does";
    EXPECT_EQ(fight.Fighter(1, "CurWpon"), hammer);
    EXPECT_EQ(fight.Weapon(hammer, "WponLogic", "RemainHitCount"), 4) << "the opponent never struck with its hammer";
    json now = fight.RootPosition(1);
    EXPECT_LT(std::hypot(now[0].get<float>() - still[0].get<float>(), now[2].get<float>() - still[2].get<float>()), 3.0f)
        << "it walks nowhere (the pan's knock-back moves it a little)";
}

TEST(WeaponScenario, ThePlayerStartsHoldingTheStoredWeaponAndAnUnknownOneLeavesHimUnarmed) {
    struct Case {
        int weaponId;
        const char* held;  // the weapon object in the player's hand, "" for none
    };
    for (const Case& c : {Case{1, "Weapon_Pan"}, Case{8, "Weapon_Blaster"}, Case{99, ""}}) {
        SCOPED_TRACE("stored weapon " + std::to_string(c.weaponId));
        WeaponFight fight({"--fight", "2", "--seed", "11"}, {{"weaponId", c.weaponId}});
        EXPECT_EQ(fight.Fighter(0, "CurWpon"), c.held);
        EXPECT_EQ(fight.Fighter(0, "State"), *c.held ? "Equip" : "Balance");
        EXPECT_EQ(fight.Get("PlayerManager", "PlayerManager", "PlayerList").size(), 6u) << "every fighter spawned";
    }
}
