#pragma once
#include <array>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ui/BaseWindow.h"

namespace knockabout {

// The seven-day sheet: each day's reward is claimed on its day for free, or later for a video.
class SignInUI : public BaseWindow {
public:
    enum class ClaimKind { Coin, Weapon, Player };
    // Day i's reward: coins, or the id of the weapon or fighter it gives.
    static constexpr std::array<int, 7> awards{100, 7, 200, 300, 8, 500, 4};
    static ClaimKind KindOfDay(int day);  // day index from 0

    Ref<ui::Button> ui_CloseBtn;
    Ref<ui::Image> ui_Buttons;

    void Awake() override;
    void OnShow() override { btnsShow(); }
    void Update() override;
    void btnsShow();
    void AddBtnsOnClick();
    void Close();
    bool OnBack() override {
        Close();
        return true;
    }
    // Day `v` (from 0) tapped.
    void OnDay(int v);

private:
    static void Claim(int v, bool fromSheet);
    // The weapon days show the weapon's own icon once it has loaded.
    void ShowWeaponIcons();
};

}  // namespace knockabout
