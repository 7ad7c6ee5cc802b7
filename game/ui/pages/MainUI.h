#pragma once
#include "engine/scene/GameObject.h"
#include "game/ui/BaseWindow.h"

namespace knockabout {

// The fight's control page: the attack, jump-kick and grab buttons feed the input manager (the
// movement stick "MoveStick" is read by the input manager itself). Presses before the countdown
// has ended are ignored. The grab button shows only while the player's fighter carries someone.
class MainUI : public BaseWindow {
public:
    static constexpr const char* kAttackButton = "RightBottom/AttackButton";
    static constexpr const char* kJumpButton = "RightBottom/JumpButton";
    static constexpr const char* kPauseButton = "PauseButton";

    Ref<GameObject> dragButton;  // the grab button

    MainUI();
    ~MainUI() override;
    void Awake() override;
    void InitProperty() override { windowType = UIWindowType::Normal; }
    void OnShow() override { Log::Info("Open UI!!!!"); }
    void OnClose() override { Log::Info("Close UI!!!!"); }

    void OnAttackButtonPressed();
    void OnJumpButtonPressed();
    void OnDragButtonPressed();
    // The pause: the settings page, which stops the fight while it is open.
    void OnPauseButtonPressed();
    bool OnBack() override {
        OnPauseButtonPressed();
        return true;
    }
    void SetActiveDragButton(bool active);
    // The control page's MainUI in the current scene, if it is loaded.
    static MainUI* Find();
};

}  // namespace knockabout
