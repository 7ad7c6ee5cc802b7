/*
 * Sounds a button's clicks and its appearance. Awake hooks the click listener; the common click
 * goes by name through MgrMusic's preloaded clips, while a custom clip is loaded first and then
 * handed to the same shared source.
 */
#include "game/audio/PlaySound.h"

#include "engine/scene/Registry.h"
#include "engine/ui/Button.h"
#include "game/audio/AudioClips.h"
#include "game/audio/MgrMusic.h"

namespace knockabout {

KNOCKABOUT_COMPONENT(PlaySound) {
    r.Field("EnableClip", &PlaySound::EnableClip);
    r.Field("ClickClip", &PlaySound::ClickClip);
}

void PlaySound::Awake() {
    auto* button = GetComponent<ui::Button>();
    if (!button) {
        Log::Warning("PlaySound on ", gameObject()->Path(), " has no button to sound");
        return;
    }
    Ref<PlaySound> self(this);
    button->onClick.AddListener([self] {
        if (!self) return;
        if (self->ClickClip.empty())
            MgrMusic::Instance()->SoundPlayShot(MgrMusic::Sound_Click, MgrMusic::PlayType::Normal, 1);
        else
            self->Play(self->ClickClip);
    });
}

void PlaySound::OnEnable() {
    if (!EnableClip.empty()) Play(EnableClip);
}

void PlaySound::Play(const std::string& clip) {
    // The callback captures nothing of this component, so the sound can still play if the button
    // is gone when the load finishes.
    LoadAudioClip(clip)->Then([](const ClipLoad& load) {
        if (load.Succeeded()) MgrMusic::Instance()->PlayClipByShot(load.Result(), 1, 0);
    });
}

}  // namespace knockabout
