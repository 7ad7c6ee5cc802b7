#include <gtest/gtest.h>

#include "EconomyApp.h"

using nlohmann::json;

namespace {

const std::string kMain = "UIManager/100/main_ui(Clone)/";
const std::string kSignIn = "UIManager/300/SignIn_ui(Clone)/panel/";
const std::string kDraw = "UIManager/300/LuckyDraw_ui(Clone)/panel/";

// Back pressed once: a keyboard's key or the phone's back gesture ("escape", "ac back"), or a
// controller's button ("pad b", "pad start").
void Back(EconomyApp& game, const std::string& key = "escape") {
    const std::string pad = "pad ";
    if (key.rfind(pad, 0) == 0)
        game.Send({{"cmd", "pad"}, {"button", key.substr(pad.size())}, {"action", "press"}});
    else
        game.Send({{"cmd", "key"}, {"key", key}, {"action", "press"}});
    game.Frames(3);
}

}  // namespace

// Back on every economy page and dialog takes that page's own exit: the pages close to the main
// page, the offer closes without starting a match, the claim dialog pays its prize, and a draw
// left midway pays the prize it was heading for.
TEST(EconomyBackScenario, BackTakesEachEconomyPagesOwnExit) {
    EconomyApp game({{"coin", 50}, {"guideIsOk", true}, {"showSelectUi", true}, {"signInNumber", 1},
                     {"signIn", {1, 0, 0, 0, 0, 0, 0}}});
    struct Page {
        const char* button;  // on the main page
        const char* page;
        const char* key;
    };
    const Page pages[] = {
        {"shop_btn", "shop", "escape"},         {"powerup_btn", "upgrade", "ac back"},
        {"OnlineRewards", "onlinerewards", "pad b"}, {"LuckyDrawBtn", "luckydraw", "pad start"},
        {"TaskBtn", "dailytask", "escape"},     {"SignInBtn", "signin", "pad b"},
        {"WheelBtn", "adgetgold", "pad start"}, {"play_btn", "select", "pad b"},
    };
    // The main page's stand draws over the whole UI: only the shop, on the main page's layer,
    // shows it; the pages above hide it.
    auto standFilmed = [&] {
        return game.Send({{"cmd", "call"}, {"name", "model"}, {"component", "ModelStand"}, {"method", "Filmed"}})["value"] == true;
    };
    for (const Page& p : pages) {
        SCOPED_TRACE(p.page);
        EXPECT_TRUE(standFilmed());
        game.Tap(kMain + p.button);
        game.Seconds(0.5);
        ASSERT_TRUE(game.IsOpen(p.page));
        EXPECT_EQ(standFilmed(), std::string(p.page) == "shop");
        Back(game, p.key);
        game.Frames(2);
        EXPECT_FALSE(game.IsOpen(p.page));
        EXPECT_TRUE(game.IsOpen("main"));
        EXPECT_EQ(game.Send({{"cmd", "scene"}})["scene"], "Launcher") << "no match started";
    }

    // Today's sign-in opens the claim dialog: back takes the 100 coins, then leaves the sheet.
    game.Tap(kMain + "SignInBtn");
    game.Seconds(0.5);
    game.Tap(kSignIn + "Buttons/Btn1");
    ASSERT_TRUE(game.IsOpen("getaward"));
    Back(game, "pad b");
    EXPECT_FALSE(game.IsOpen("getaward"));
    EXPECT_TRUE(game.IsOpen("signin"));
    EXPECT_EQ(game.SavedFile()["coin"], 150);
    Back(game, "ac back");
    EXPECT_FALSE(game.IsOpen("signin"));

    // The free draw left by back midway pays its prize once.
    game.Tap(kMain + "LuckyDrawBtn");
    game.Seconds(0.5);
    game.Tap(kDraw + "LotteryBtn");
    game.Seconds(1);
    Back(game);
    EXPECT_FALSE(game.IsOpen("luckydraw"));
    int coin = game.SavedFile()["coin"];
    EXPECT_GE(coin, 150 + 100) << "the smallest prize is 100";
    game.Seconds(12);
    EXPECT_FALSE(game.IsOpen("getaward"));
    EXPECT_EQ(game.Record()["coin"], coin);
    EXPECT_EQ(game.Quit(), 0);
}
