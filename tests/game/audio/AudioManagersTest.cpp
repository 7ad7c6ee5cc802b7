/*
 * Plays music and effects in a World stepped at 0.02 s and reads back clip names, volumes and the
 * number of sounding voices. SoundManager holds the looping music and stand-alone clips; MgrMusic
 * plays preloaded effects as Normal, Unique or Single shots, and SoundManager's clip switch
 * silences those too. Music tests call Init first and run two frames after each PlayBGM before
 * they read the result. Effect tests start from Effects(), which runs frames until the preload is
 * complete.
 */
#include <gtest/gtest.h>

#include <string>

#include "ScopedDataDir.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Prefs.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/audio/AudioNames.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/audio/MgrMusic.h"
#include "game/audio/PlaySound.h"
#include "game/audio/SoundManager.h"

using namespace knockabout;

namespace {

class AudioManagersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is shared by all tests in the process, so each one starts it afresh. The
        // fixture's members, the world among them, are already built at this point.
        engine::Time::Reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(0.02f);
    }
    // Adding 0.5 rounds to the nearest frame, so a quotient that falls just short of a whole
    // number does not lose one.
    void Seconds(double s) { Frames(static_cast<int>(s / 0.02 + 0.5)); }
    // Gives up after 100 frames, 2 s of game time, so a clip that fails to load cannot hang the
    // test; the manager is then returned with fewer clips and the caller's checks fail.
    MgrMusic* Effects() {
        MgrMusic* m = MgrMusic::Instance();
        for (int i = 0; i < 100 && m->LoadedClipNames().size() < MgrMusic::PreloadClipNames().size(); ++i) Frames(1);
        return m;
    }
    // Unique and Single shots are children named after their clip. Those already marked for
    // destruction are left out, since they stay in the tree for a while after they end.
    int ChildrenNamed(const std::string& name) {
        int n = 0;
        Transform* t = MgrMusic::Instance()->transform();
        for (int i = 0; i < t->childCount(); ++i)
            if (t->GetChild(i)->gameObject()->name == name && !t->GetChild(i)->gameObject()->destroyPending()) ++n;
        return n;
    }

    // Declared before the world, so the data folder is set up first and goes away only after the
    // world has been torn down.
    ScopedDataDir dataDir{"knockabout_audio"};
    engine::World world;
};

}  // namespace

TEST_F(AudioManagersTest, MusicSwitchesReplacesPausesAndKeepsItsClipOnAFailedLoad) {
    SoundManager* sound = SoundManager::Instance();
    sound->Init();
    EXPECT_TRUE(sound->BGMSource->loop);
    EXPECT_FALSE(sound->bgmPlaying());  // silent until asked
    sound->PlayBGM(AudioNames::mainBGM, 0.3f);
    Frames(2);
    EXPECT_EQ(sound->bgmClip(), "BGM_main");
    EXPECT_TRUE(sound->bgmPlaying());
    EXPECT_FLOAT_EQ(sound->BGMSource->volume(), 0.3f);

    world.LoadSceneNow("Launcher");  // the music carries on across scene loads
    Frames(3);
    EXPECT_EQ(sound->bgmClip(), "BGM_main");
    sound->PlayBGM(AudioNames::fightBGM, 0.4f);
    Frames(2);
    EXPECT_EQ(sound->bgmClip(), "BGM_fight");
    EXPECT_FLOAT_EQ(sound->BGMSource->volume(), 0.4f);
    // One voice means the first track has stopped and is not playing on under the second.
    EXPECT_EQ(engine::AudioDevice::PlayingVoices(), 1);
    Seconds(20);  // longer than the track: it loops
    EXPECT_TRUE(sound->bgmPlaying());

    sound->PlayBGM("NoSuchMusic", 1.0f);
    Frames(2);
    EXPECT_EQ(sound->bgmClip(), "BGM_fight");
    EXPECT_TRUE(sound->bgmPlaying());

    sound->StopBGM();
    EXPECT_FALSE(sound->bgmPlaying());
    Seconds(1);
    sound->ContinueBGM();
    EXPECT_TRUE(sound->bgmPlaying());
}

TEST_F(AudioManagersTest, MusicSwitchIsStoredAndHonoured) {
    SoundManager* sound = SoundManager::Instance();
    sound->Init();
    sound->PlayBGM(AudioNames::mainBGM, 0.3f);
    Frames(2);
    sound->SetPlayBGM(false);
    // The fallback is the opposite of the expected value, here and at the end, so a key that was
    // never written fails the check.
    EXPECT_EQ(engine::Prefs::GetInt("IsPlayBGMKey", 1), 0);
    EXPECT_FALSE(sound->bgmPlaying());
    sound->PlayBGM(AudioNames::fightBGM, 0.4f);  // entering a fight with the music off
    Frames(2);
    // With the music off, the clip is still exchanged silently, so that switching it on again
    // plays the fight's track and not the menu's.
    EXPECT_EQ(sound->bgmClip(), "BGM_fight");
    EXPECT_FALSE(sound->bgmPlaying());
    // Continuing must not override the player's switch.
    sound->ContinueBGM();
    EXPECT_FALSE(sound->bgmPlaying());
    sound->SetPlayBGM(true);
    EXPECT_TRUE(sound->bgmPlaying());
    EXPECT_EQ(engine::Prefs::GetInt("IsPlayBGMKey", 0), 1);
}

TEST_F(AudioManagersTest, StandAloneClipsOverlapAtTheirVolumeAndPitch) {
    SoundManager* sound = SoundManager::Instance();
    sound->Init();
    sound->PlayClip(AudioNames::game_win, 1, 1);
    sound->PlayClip(AudioNames::jump_kick, 0.5f, 2);
    Frames(2);
    EXPECT_EQ(sound->soundingClips(), 2);
    // With the two frames before it, 0.24 s have passed. At normal pitch jump_kick would still
    // sound, so the drop to one clip also shows that the pitch was applied.
    Seconds(0.2);  // jump_kick lasts 0.3 s, 0.15 s at double speed
    EXPECT_EQ(sound->soundingClips(), 1);
    sound->PlayClip(AudioNames::jump_kick, 1, 1);
    Frames(2);
    EXPECT_EQ(sound->soundingClips(), 2);
    // The third clip took over the source that the finished jump_kick had left; a new source for
    // each call would make four.
    EXPECT_EQ(sound->gameObject()->GetComponents<AudioSource>().size(), 3u);  // music + two reused

    sound->SetPlayClip(false);
    EXPECT_EQ(sound->soundingClips(), 0);
    sound->PlayClip(AudioNames::game_win, 1, 1);
    Frames(2);
    EXPECT_EQ(sound->soundingClips(), 0);
}

TEST_F(AudioManagersTest, EffectsArePreloadedInOrderAndTheFirstManagerWins) {
    GameObject* placed = GameObject::Create("Audio");
    auto* first = placed->AddComponent<MgrMusic>();
    auto* second = GameObject::Create("Audio (copy)")->AddComponent<MgrMusic>();
    // The second manager is destroyed while the frames run, so it is watched through a Ref, which
    // then reads as empty; the raw pointer must not be used after that.
    Ref<MgrMusic> secondRef(second);
    EXPECT_EQ(MgrMusic::Instance(), first);
    MgrMusic* m = Effects();
    EXPECT_FALSE(secondRef);
    EXPECT_TRUE(placed->persistent());
    EXPECT_EQ(m->LoadedClipNames().size(), 13u);
    for (const std::string& name : MgrMusic::PreloadClipNames()) EXPECT_TRUE(m->GetAudioClip(name)) << name;
    auto extra = m->GetAudioClip("Clip_Click");
    m->AddClip(extra);  // a name already present is kept as it was
    EXPECT_EQ(m->GetAudioClip("Clip_Click"), extra);
}

TEST_F(AudioManagersTest, NormalCutsNormalAndPauseClipStopsOnlyItsOwnClip) {
    MgrMusic* m = Effects();
    m->SoundPlayShot("Clip_Running", MgrMusic::PlayType::Normal, 1);
    Frames(5);
    // Normal shots share a single source, so this one replaces the running sound instead of
    // joining it.
    m->SoundPlayShot("Clip_Throw", MgrMusic::PlayType::Normal, 0.7f);
    EXPECT_EQ(m->ShotAudioSource2D->gameObject()->name, "SoundClip Shot");
    EXPECT_EQ(m->ShotAudioSource2D->clipName(), "Clip_Throw");
    EXPECT_FLOAT_EQ(m->ShotAudioSource2D->volume(), 0.7f);
    EXPECT_EQ(engine::AudioDevice::PlayingVoices(), 1);
    // PauseClip compares the name with the clip now on the shared source, so a late stop for the
    // old clip leaves the new one alone.
    m->PauseClip("Clip_Running");  // the fast run ends after another clip took over
    EXPECT_TRUE(m->ShotAudioSource2D->isPlaying());
    m->PauseClip("Clip_Throw");
    EXPECT_FALSE(m->ShotAudioSource2D->isPlaying());
    // The source is paused by now, so a count of zero shows that the unknown name neither started
    // a shot nor revived Clip_Throw.
    m->SoundPlayShot("Clip_NotLoaded", MgrMusic::PlayType::Normal, 1);
    EXPECT_EQ(m->SoundingShots(), 0);
}

TEST_F(AudioManagersTest, UniquePlaysOnceWithinItsLengthAndSingleOverlaps) {
    MgrMusic* m = Effects();
    m->SoundPlayShot("Clip_FallIntoWater", MgrMusic::PlayType::Unique, 1);  // 1.0 s
    Seconds(0.5);
    // This repeat is dropped and does not extend the first shot. Had it restarted the sound at 0.5
    // s, the child would last until 1.5 s and the check at 1.04 s would fail.
    m->SoundPlayShot("Clip_FallIntoWater", MgrMusic::PlayType::Unique, 1);
    EXPECT_EQ(ChildrenNamed("Clip_FallIntoWater"), 1);
    m->SoundPlayShot("Clip_WeaponAttack", MgrMusic::PlayType::Single, 1);  // 0.4 s
    m->SoundPlayShot("Clip_WeaponAttack", MgrMusic::PlayType::Single, 1);
    EXPECT_EQ(ChildrenNamed("Clip_WeaponAttack"), 2);
    EXPECT_EQ(m->SoundingShots(), 3);
    // This leads to 0.94 s: the two Single shots, begun at 0.5 s and 0.4 s long, are over, while
    // the 1.0 s Unique shot still has a little to go.
    Seconds(0.44);
    EXPECT_EQ(ChildrenNamed("Clip_WeaponAttack"), 0);
    EXPECT_EQ(ChildrenNamed("Clip_FallIntoWater"), 1);
    Seconds(0.1);
    EXPECT_EQ(ChildrenNamed("Clip_FallIntoWater"), 0);
    // Once the first shot has run out, the same clip may play again.
    m->SoundPlayShot("Clip_FallIntoWater", MgrMusic::PlayType::Unique, 1);
    EXPECT_EQ(ChildrenNamed("Clip_FallIntoWater"), 1);
}

TEST_F(AudioManagersTest, SoundSwitchSilencesEffects) {
    MgrMusic* m = Effects();
    m->SoundPlayShot("Clip_Swimming", MgrMusic::PlayType::Normal, 1);
    m->SoundPlayShot("Clip_PanOnHit", MgrMusic::PlayType::Single, 1);
    // One shot on the shared source and one on its own child are sounding, so the switch has to
    // stop both kinds.
    SoundManager::Instance()->SetPlayClip(false);
    EXPECT_FALSE(m->isPlayClip());
    EXPECT_EQ(m->SoundingShots(), 0);
    m->SoundPlayShot("Clip_PanOnHit", MgrMusic::PlayType::Single, 1);
    m->SoundPlayShot("Clip_Attack", MgrMusic::PlayType::Normal, 1);
    EXPECT_EQ(m->SoundingShots(), 0);
    SoundManager::Instance()->SetPlayClip(true);
    m->SoundPlayShot("Clip_Attack", MgrMusic::PlayType::Normal, 1);
    // Shots asked for while the switch was off are dropped, not saved up: otherwise Clip_PanOnHit
    // would sound as well and the count would be two.
    EXPECT_EQ(m->SoundingShots(), 1);
}

TEST_F(AudioManagersTest, ButtonsClickWithTheirOwnClipOrTheCommonOne) {
    MgrMusic* m = Effects();
    GameObject* plain = GameObject::Create("Plain");
    plain->AddComponent<ui::Image>();
    auto* plainButton = plain->AddComponent<ui::Button>();
    // No clip names are set here, so the press falls back to the common click.
    plain->AddComponent<PlaySound>();
    plainButton->Press();
    EXPECT_EQ(m->ShotAudioSource2D->clipName(), "Clip_Click");

    GameObject* own = GameObject::Create("Own");
    // The object stays inactive while it is put together, because EnableClip sounds on activation
    // and both names must be set by then.
    own->SetActive(false);
    own->AddComponent<ui::Image>();
    auto* ownButton = own->AddComponent<ui::Button>();
    auto* sound = own->AddComponent<PlaySound>();
    sound->ClickClip = "button";
    sound->EnableClip = "game_win";
    own->SetActive(true);
    Frames(2);
    EXPECT_EQ(m->ShotAudioSource2D->clipName(), "game_win");
    ownButton->Press();
    Frames(2);
    EXPECT_EQ(m->ShotAudioSource2D->clipName(), "button");
    EXPECT_EQ(engine::AudioDevice::PlayingVoices(), 1);  // each cut the one before
}
