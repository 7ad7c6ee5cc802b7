/*
 * Plays clips through the audio device and compares what AudioSource says about itself with the
 * number of mixer voices in use. Each test has a World with one speaker, and Advance runs it in
 * frames of 0.02 s, so a source's time follows the frames and not the wall clock. The fixture
 * doesn't close the device after a test, so the Open in SetUp also has to succeed on a device that
 * is already open.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        ASSERT_TRUE(AudioDevice::Open());
        source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    }
    void Advance(double seconds) {
        // Adding 0.5 rounds to the nearest frame count; a quotient such as 0.06 / 0.02 may come
        // out just under 3 and would lose a frame.
        for (int i = 0; i < static_cast<int>(seconds / 0.02 + 0.5); ++i) world.Frame(0.02f);
    }
    std::shared_ptr<const AudioClip> Load(const char* name) { return AudioClip::Load(std::string("Assets/MyGame/Audios/") + name); }

    World world;
    AudioSource* source = nullptr;
};

}  // namespace

TEST_F(AudioSourceTest, DeviceFallsBackToTheDummyDriverWhenNoDriverWorks) {
    // SetUp has already opened the device, so it is closed here to make Open choose a driver
    // again.
    AudioDevice::Close();
    // Copied into a string, because setenv may invalidate the pointer that getenv returned.
    const std::string previous = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
    setenv("SDL_AUDIODRIVER", "no_such_sound_driver", 1);
    EXPECT_TRUE(AudioDevice::Open());
    setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
    EXPECT_EQ(AudioDevice::DriverName(), "dummy");
    EXPECT_GT(AudioDevice::Frequency(), 0);
    source->clip = Load("Clip_Click");
    source->Play();
    EXPECT_EQ(AudioDevice::PlayingVoices(), 1);
}

TEST_F(AudioSourceTest, ClipsLoadByAddressWithTheirLength) {
    auto click = Load("Clip_Click");
    ASSERT_TRUE(click);
    EXPECT_EQ(click->name(), "Clip_Click");
    EXPECT_NEAR(click->length(), 0.05, 0.002);
    EXPECT_NEAR(Load("BGM_main")->length(), 20.0, 0.01);
    EXPECT_EQ(Load("NoSuchClip"), nullptr);
}

TEST_F(AudioSourceTest, OneShotStopsAfterItsLengthScaledByPitch) {
    source->clip = Load("Clip_Throw");  // 0.6 s
    source->pitch = 2;
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(AudioDevice::PlayingVoices(), 1);
    // At pitch 2 the clip lasts 0.3 s: 13 frames reach 0.26 s, and 3 more reach 0.32 s.
    Advance(0.26);
    EXPECT_TRUE(source->isPlaying());
    Advance(0.06);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(AudioDevice::PlayingVoices(), 0);  // the mixer voice ends with the clip's time
}

TEST_F(AudioSourceTest, LoopPausesResumesAndChangesVolume) {
    source->clip = Load("Clip_Running");
    source->loop = true;
    source->SetVolume(0.4f);
    source->Play();
    Advance(5.0);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.8, 0.03);  // 5.0 s into a 4.2 s loop
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    Advance(1.0);
    EXPECT_NEAR(source->time(), 0.8, 0.03);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    source->SetVolume(2.0f);
    EXPECT_EQ(source->volume(), 1.0f);
    // The clip loops and wouldn't end by itself, so its voice has to stop with the object.
    // `source` mustn't be used after the next frame.
    world.Destroy(source->gameObject());
    world.Frame(0.02f);
    EXPECT_EQ(AudioDevice::PlayingVoices(), 0);
}

TEST_F(AudioSourceTest, SoundsRunOnUnscaledTime) {
    source->clip = Load("Clip_Throw");
    Time::SetTimeScale(0.1f);
    source->Play();
    // 31 frames make 0.62 s unscaled but only 0.062 s scaled, so the 0.6 s clip is over only if
    // the time scale is ignored.
    Advance(0.62);
    EXPECT_FALSE(source->isPlaying());
}
