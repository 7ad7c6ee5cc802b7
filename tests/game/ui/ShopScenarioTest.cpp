#include <gtest/gtest.h>

#include "EconomyApp.h"

using nlohmann::json;

namespace {

const std::string kShop = "UIManager/100/shop_ui(Clone)/";
const std::string kGrid = kShop + "Panel/item_grid/";

// A field of the player's fighter in a fight.
json MainPlayerField(EconomyApp& fight, const char* field) {
    std::string player = fight.Send({{"cmd", "get"}, {"name", "PlayerManager"}, {"component", "PlayerManager"},
                                     {"field", "mainPlayer"}})["value"];
    return fight.Send({{"cmd", "get"}, {"path", player.substr(1)}, {"component", "PlayerCtrl"}, {"field", field}})["value"];
}

}  // namespace

// Buys by taps from a crafted save: each purchase is paid, owned, equipped and saved at once;
// one that cannot be paid changes nothing and says why; the sign-in reward leads to sign-in.
TEST(ShopScenario, BuyEquipTakeOffAndShortMoneyByTaps) {
    EconomyApp game({{"coin", 2500}, {"taskCoin", 100}});
    game.Open("shop");
    EXPECT_EQ(game.Text(kShop + "Top/top_money_text"), "2500");
    EXPECT_TRUE(game.Active(kShop + "Panel/inuse_button"));

    game.Tap(kGrid + "2");
    EXPECT_TRUE(game.Active(kShop + "Panel/buy_button"));
    EXPECT_EQ(game.Text(kShop + "Panel/buy_button/Text"), "2000");
    game.Tap(kShop + "Panel/buy_button");
    json saved = game.SavedFile();
    EXPECT_EQ(saved["coin"], 500);
    EXPECT_EQ(saved["havePlayers"], json({1, 2}));
    EXPECT_EQ(saved["playerId"], 2);
    EXPECT_EQ(saved["dailyTasks"][3], 1) << "the shop task is done";
    EXPECT_EQ(game.Text(kShop + "Top/top_money_text"), "500");
    game.Seconds(0.5);
    EXPECT_EQ(game.Send({{"cmd", "get"}, {"path", "ModelStand/StandFighter"}, {"component", "PlayerCtrl"}, {"field", "playerDataID"}})["value"], 2)
        << "the stand shows the bought fighter";

    game.Tap(kShop + "Panel/tabs/hat_toggle");
    game.Seconds(0.3);
    game.Tap(kGrid + "1");
    game.Tap(kShop + "Panel/buy_button");
    saved = game.SavedFile();
    EXPECT_EQ(saved["coin"], 100);
    EXPECT_EQ(saved["outfitId"], 1);
    EXPECT_EQ(saved["haveOutfits"], json({1}));

    // 100 coins, a 2000-coin crown: nothing changes, the pop-up says why, the offer opens.
    game.Tap(kGrid + "3");
    game.Tap(kShop + "Panel/buy_button");
    game.Seconds(0.5);
    EXPECT_EQ(game.SavedFile()["coin"], 100);
    EXPECT_EQ(game.Record()["haveOutfits"], json({1}));
    EXPECT_TRUE(game.IsOpen("adgetgold"));
    EXPECT_TRUE(game.IsOpen("popup"));
    EXPECT_EQ(game.Send({{"cmd", "get"}, {"component", "UIManager"}, {"field", "popupText"}})["value"], "金币不足");
    game.Tap("UIManager/500/AdGetGold_ui(Clone)/panel/CloseBtn");
    game.Seconds(1.5);

    // The equipped hat: one tap selects it again and the take-off button shows.
    game.Tap(kGrid + "1");
    EXPECT_TRUE(game.Active(kShop + "Panel/demount_button"));
    game.Tap(kShop + "Panel/demount_button");
    EXPECT_EQ(game.SavedFile()["outfitId"], -1);
    EXPECT_TRUE(game.Active(kShop + "Panel/use_button"));
    game.Tap(kShop + "Panel/use_button");
    EXPECT_EQ(game.SavedFile()["outfitId"], 1);

    // Task goods cost task coins: fighter 7 for 400 with 100 task coins cannot be bought.
    game.Tap(kShop + "Panel/tabs/juese_toggle");
    game.Seconds(0.3);
    game.Tap(kGrid + "7");
    game.Tap(kShop + "Panel/buy_button");
    game.Seconds(0.3);
    EXPECT_EQ(game.Record()["havePlayers"], json({1, 2}));
    EXPECT_EQ(game.Record()["taskCoin"], 100);
    game.Tap("UIManager/500/AdGetGold_ui(Clone)/panel/CloseBtn");
    game.Seconds(1.5);
    // Fighter 4 is won by signing in: its buy button opens the sign-in page and costs nothing.
    game.Tap(kGrid + "4");
    EXPECT_EQ(game.Text(kShop + "Panel/buy_button/Text"), "登录奖励");
    game.Tap(kShop + "Panel/buy_button");
    game.Seconds(0.5);
    EXPECT_TRUE(game.IsOpen("signin"));
    EXPECT_EQ(game.Record()["coin"], 100);
    game.Tap("UIManager/300/SignIn_ui(Clone)/panel/CloseBtn");

    // 500 coins for a video, shown and saved at once.
    game.Tap(kShop + "Panel/money_button");
    game.WatchVideo();
    EXPECT_EQ(game.SavedFile()["coin"], 600);
    EXPECT_EQ(game.Text(kShop + "Top/top_money_text"), "600");

    game.Tap(kShop + "back_btn");
    EXPECT_FALSE(game.IsOpen("shop"));
    EXPECT_EQ(game.Quit(), 0);

    // The next fight: the bought fighter wears the bought hat.
    EconomyApp fight(game.SavedFile(), {"--fight", "1"});
    fight.Seconds(1);
    json shirt = fight.Send({{"cmd", "get"}, {"name", "Fighter_0"}, {"component", "FighterLook"}, {"field", "shirtColor"}})["value"];
    const int green[] = {0x3C, 0x8D, 0x4F};  // fighter 2's shirt in its template
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(shirt[c].get<float>(), green[c] / 255.0f, 1e-3f) << "the fight's fighter is fighter 2";
    EXPECT_EQ(fight.Send({{"cmd", "call"}, {"component", "OutfitManager"}, {"method", "RoleOutfits"}})["value"], json({1}));
    EXPECT_EQ(fight.Quit(), 0);
}

// A weapon bought in the shop is held from the start of the next fight.
TEST(ShopScenario, ABoughtWeaponIsHeldInTheNextFight) {
    EconomyApp game(json{{"coin", 900}});
    game.Open("shop");
    game.Tap(kShop + "Panel/tabs/weapon_toggle");
    game.Seconds(0.3);
    game.Tap(kGrid + "1");
    EXPECT_EQ(game.Text(kShop + "Panel/buy_button/Text"), "800");
    game.Tap(kShop + "Panel/buy_button");
    json saved = game.SavedFile();
    EXPECT_EQ(saved["coin"], 100);
    EXPECT_EQ(saved["haveWeapons"], json({1}));
    EXPECT_EQ(saved["weaponId"], 1);
    EXPECT_TRUE(game.Active(kGrid + "1/selected"));
    game.Seconds(0.5);
    json pan = game.Send({{"cmd", "find"}, {"name", "Weapon_Pan"}});
    EXPECT_EQ(pan.value("path", "").rfind("ModelStand/StandFighter/", 0), 0u) << "in the stand fighter's grip: " << pan;
    EXPECT_EQ(game.Quit(), 0);

    EconomyApp fight(game.SavedFile(), {"--fight", "1"});
    fight.Seconds(2);
    EXPECT_EQ(MainPlayerField(fight, "DamageWeapon"), 12) << "the pan's damage";
    EXPECT_EQ(fight.Quit(), 0);
}

// From the main page by taps: a hat bought in the shop is worn on the main page's stand, and the
// page's money text holds the coins the save file holds.
TEST(ShopScenario, AHatBoughtFromTheMainPageIsWornOnItsStand) {
    EconomyApp game(json{{"coin", 1000}, {"showSelectUi", false}});
    game.Tap("UIManager/100/main_ui(Clone)/shop_btn");
    game.Seconds(0.5);
    ASSERT_TRUE(game.IsOpen("shop"));
    game.Tap(kShop + "Panel/tabs/hat_toggle");
    game.Seconds(0.3);
    game.Tap(kGrid + "0");
    game.Tap(kShop + "Panel/buy_button");
    game.Tap(kShop + "back_btn");
    game.Seconds(0.5);
    std::string worn = game.Send({{"cmd", "get"}, {"component", "OutfitManager"}, {"field", "wearingOutfit"}})["value"];
    EXPECT_NE(worn.find("Hat_0"), std::string::npos) << worn;
    EXPECT_EQ(game.SavedFile()["coin"], 700);
    EXPECT_EQ(game.Text("UIManager/100/main_ui(Clone)/top_bar/coin_panel/money_text"), "700");
    EXPECT_EQ(game.Quit(), 0);
}
