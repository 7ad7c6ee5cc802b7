#include <gtest/gtest.h>

#include "EconomyApp.h"

using nlohmann::json;

namespace {

const std::string kMain = "UIManager/100/main_ui(Clone)/";
const std::string kSettings = "UIManager/500/settings_ui(Clone)/panel/";
const std::string kTasks = "UIManager/300/DailyTask_ui(Clone)/panel/";
const std::string kShop = "UIManager/100/shop_ui(Clone)/";

// The daily task page's title, knock-out and damage rows and first "go" button, as shown.
void ExpectTaskTexts(EconomyApp& game, const std::vector<std::string>& texts) {
    const char* paths[] = {"Title", "mission6/MessagText", "mission5/MessagText", "mission1/GoBtn1/Text"};
    for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(game.Text(kTasks + paths[i]), texts[i]);
}

}  // namespace

// The economy pages speak the language of the settings page: their labels change at once, and
// the texts they write themselves follow on their next showing.
TEST(EconomyLanguageScenario, TheSettingsLanguageSwitchRetextsTheEconomyPages) {
    EconomyApp game({{"coin", 50}, {"guideIsOk", true}, {"dailyKill", 7}}, {}, "en");
    game.Tap(kMain + "TaskBtn");
    game.Seconds(0.5);
    ExpectTaskTexts(game, {"Daily tasks", "Knock out 7/20 opponents", "Deal 2500 damage", "Go"});
    game.Tap(kTasks + "CloseBtn");
    game.Tap(kMain + "shop_btn");
    game.Seconds(0.5);
    EXPECT_EQ(game.Text(kShop + "Panel/tabs/juese_toggle/Label"), "Fighters");
    game.Tap(kShop + "back_btn");

    game.Tap(kMain + "top_bar/settings_btn");
    game.Seconds(0.5);
    game.Tap(kSettings + "zh_btn");
    EXPECT_EQ(game.Text(kShop + "Panel/tabs/juese_toggle/Label"), "角色") << "a hidden page is re-texted too";
    game.Tap(kSettings + "close_btn");
    game.Tap(kMain + "TaskBtn");
    game.Seconds(0.5);
    ExpectTaskTexts(game, {"每日任务", "击败 7/20 个对手", "造成 *2500 点伤害", "前往"});
    EXPECT_EQ(game.Quit(), 0);
}
