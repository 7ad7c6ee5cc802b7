#pragma once
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/BaseWindow.h"

namespace knockabout {

// Music and sound switches, the language and the controls, from the main page's gear. Opened
// during a fight it is the pause: the game clock and the physics stand still until it closes,
// and "leave the round" gives the round up as a loss.
class SettingsUI : public BaseWindow {
public:
    Ref<ui::Button> ui_music_btn, ui_sound_btn, ui_quality_btn, ui_zh_btn, ui_en_btn, ui_close_btn, ui_leave_btn;
    Ref<ui::Text> ui_music_text, ui_sound_text, ui_quality_text;
    // Where other parts of the game put buttons of their own (a row under the switches).
    Ref<ui::RectTransform> ui_extra_buttons;

    bool paused = false;       // the fight stands still behind the page
    float pausedTimeScale = 1;  // the time scale to go back to

    void Awake() override;
    void OnShow() override;
    void OnClose() override;
    bool OnBack() override;

    void OnMusicClick();
    void OnSoundClick();
    // Render quality, round from high to medium to low and back.
    void OnQualityClick();
    void OnLeaveClick();
    void OnLanguageClick(const char* language);
    void Close();
    // A fight is running behind the page (the round has not ended).
    static bool InFight();

private:
    void RefreshSwitches();
};

}  // namespace knockabout
