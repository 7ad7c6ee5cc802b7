#pragma once
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/BaseWindow.h"

namespace knockabout {

// The common claim dialog of the online rewards, the lucky draw and the sign-in sheet: takes the
// prize the game manager announces and pays it once, singly or doubled after a video.
class GetAwardUI : public BaseWindow {
public:
    Ref<ui::Image> ui_Icon;
    Ref<ui::Text> ui_IconText;
    Ref<ui::Button> ui_DoubleBtn, ui_NoBtn;
    std::string award;  // prize kind; only "Coin" pays
    float num = 0;
    std::string getName;  // where the prize came from

    void Awake() override;
    void OnShow() override;
    void DoubleBtn();
    void NoBtn();
    // Back takes the prize as it stands, as the take button does.
    bool OnBack() override {
        NoBtn();
        return true;
    }

private:
    int showing_ = 0;       // counts the showings, so a late video doubles only its own prize
    bool pending_ = false;  // the prize of this showing is not paid yet
};

// Opens before the results page at the end of every third level: 500 coins for a video.
class GetGoldUI : public BaseWindow {
public:
    static constexpr int kCoins = 500;
    Ref<ui::Button> ui_GetCoinBtn, ui_NoBtn;

    void Awake() override;
    void GetCoin();
    void CloseUI();
    bool OnBack() override {
        CloseUI();
        return true;
    }
};

// The short-money offer: 500 coins for a video.
class AdGetGoldUI : public BaseWindow {
public:
    static constexpr int kCoins = 500;
    Ref<ui::Button> ui_CloseBtn, ui_GetGoldBtn;

    void Awake() override;
    void GetGoldBtn();
    void CloseBtn();
    bool OnBack() override {
        CloseBtn();
        return true;
    }
};

}  // namespace knockabout
