/*
 * Shows and flips the player's settings, and freezes the game clock while it is open over a
 * running fight. The click handlers change a setting through the system that owns it, then
 * RefreshSwitches reads the state back and rewrites the labels. OnShow and OnClose work as a pair
 * around `paused`: the first stores the time scale before setting it to 0, the second restores it.
 */
#include "game/ui/pages/SettingsUI.h"

#include "engine/core/Prefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Time.h"
#include "game/audio/MgrMusic.h"
#include "game/audio/SoundManager.h"
#include "game/core/GM.h"
#include "game/match/PlayerManager.h"
#include "game/ui/Strings.h"
#include "game/ui/UIManager.h"

namespace knockabout {

using namespace engine;

namespace {

// A switch that was never stored counts as on.
bool SwitchOn(const std::string& key) { return Prefs::GetInt(key, 1) != 0; }

}  // namespace

// GM is asked last, once there is a player manager with a main player; otherwise the answer is
// already no.
bool SettingsUI::InFight() {
    PlayerManager* players = PlayerManager::Instance();
    return players && players->mainPlayer && !GM::Instance()->isGameEnd;
}

void SettingsUI::Awake() {
    BaseWindow::Awake();
    Ref<SettingsUI> self(this);
    // Wraps a handler so that it runs while the page still exists; a button that is not set is
    // passed over.
    auto attach = [self](ui::Button* button, auto handler) {
        if (button)
            button->onClick.AddListener([self, handler] {
                if (SettingsUI* page = self.Get()) handler(*page);
            });
    };
    attach(ui_music_btn.Get(), [](SettingsUI& p) { p.OnMusicClick(); });
    attach(ui_sound_btn.Get(), [](SettingsUI& p) { p.OnSoundClick(); });
    attach(ui_quality_btn.Get(), [](SettingsUI& p) { p.OnQualityClick(); });
    attach(ui_zh_btn.Get(), [](SettingsUI& p) { p.OnLanguageClick("zh"); });
    attach(ui_en_btn.Get(), [](SettingsUI& p) { p.OnLanguageClick("en"); });
    attach(ui_close_btn.Get(), [](SettingsUI& p) { p.Close(); });
    attach(ui_leave_btn.Get(), [](SettingsUI& p) { p.OnLeaveClick(); });
}

void SettingsUI::OnShow() {
    paused = InFight();
    if (ui_leave_btn) ui_leave_btn->gameObject()->SetActive(paused);
    if (paused) {
        // The old scale must be read before the clock is stopped, or OnClose would restore 0.
        pausedTimeScale = Time::TimeScale();
        Time::SetTimeScale(0);
    }
    RefreshSwitches();
}

void SettingsUI::OnClose() {
    // Clearing the flag makes a second close do nothing, so it cannot overwrite a time scale set
    // in the meantime. A page opened outside a fight never touches the clock.
    if (!paused) return;
    paused = false;
    Time::SetTimeScale(pausedTimeScale);
}

void SettingsUI::RefreshSwitches() {
    if (ui_music_text)
        ui_music_text->text = Strings::Get(SwitchOn(MgrMusic::IsPlayBGMKey) ? "music_on" : "music_off");
    if (ui_sound_text)
        ui_sound_text->text = Strings::Get(SwitchOn(MgrMusic::IsPlayClipKey) ? "sound_on" : "sound_off");
    if (ui_quality_text) {
        RenderSystem* render = RenderSystem::Current();
        RenderQuality quality = render ? render->ChosenQuality() : RenderSystem::kDefaultQuality;
        ui_quality_text->text = Strings::Get(quality == RenderQuality::High     ? "quality_high"
                                             : quality == RenderQuality::Medium ? "quality_medium"
                                                                                : "quality_low");
    }
}

void SettingsUI::OnMusicClick() {
    SoundManager::Instance()->SetPlayBGM(!SwitchOn(MgrMusic::IsPlayBGMKey));
    RefreshSwitches();
}

void SettingsUI::OnSoundClick() {
    SoundManager::Instance()->SetPlayClip(!SwitchOn(MgrMusic::IsPlayClipKey));
    RefreshSwitches();
}

void SettingsUI::OnQualityClick() {
    if (RenderSystem* render = RenderSystem::Current()) {
        // Adding 2 modulo 3 steps down by one without going below zero: 2 gives 1, 1 gives 0, 0
        // gives 2. This needs the three qualities to keep the values 0 to 2.
        int next = (static_cast<int>(render->ChosenQuality()) + 2) % 3;  // high, medium, low, high...
        render->ChooseQuality(static_cast<RenderQuality>(next));
    }
    RefreshSwitches();
}

void SettingsUI::OnLanguageClick(const char* language) {
    Strings::SetLanguage(language);
    // The labels hold text that was already looked up, so they have to be fetched again in the new
    // language.
    RefreshSwitches();
}

void SettingsUI::Close() { UIManager::instance()->ClosePage(PageType::settings); }

bool SettingsUI::OnBack() {
    Close();
    return true;
}

// Closing comes first because OnClose is what puts the time scale back. InFight is then asked
// afresh, since OnClose clears `paused`.
void SettingsUI::OnLeaveClick() {
    Close();
    if (InFight()) GM::Instance()->LeaveRound();
}

KNOCKABOUT_COMPONENT(SettingsUI) {
    r.Base<BaseWindow>()
        .Field("ui_music_btn", &SettingsUI::ui_music_btn)
        .Field("ui_sound_btn", &SettingsUI::ui_sound_btn)
        .Field("ui_quality_btn", &SettingsUI::ui_quality_btn)
        .Field("ui_quality_text", &SettingsUI::ui_quality_text)
        .Field("ui_zh_btn", &SettingsUI::ui_zh_btn)
        .Field("ui_en_btn", &SettingsUI::ui_en_btn)
        .Field("ui_close_btn", &SettingsUI::ui_close_btn)
        .Field("ui_leave_btn", &SettingsUI::ui_leave_btn)
        .Field("ui_music_text", &SettingsUI::ui_music_text)
        .Field("ui_sound_text", &SettingsUI::ui_sound_text)
        .Field("ui_extra_buttons", &SettingsUI::ui_extra_buttons)
        .Field("paused", &SettingsUI::paused);
}

}  // namespace knockabout
