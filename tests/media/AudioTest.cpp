/*
 * Steps an engine by fixed frames and compares each source's position, playing state and loudness
 * with values worked out by hand. Sources report what they play to one shared mixer, whose playing
 * list, start history and clock the tests read back. Time passes only through Frames, so a start,
 * an end or a cleanup shows up after the frame that reaches it.
 */
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

#include <gtest/gtest.h>

using namespace sky;

namespace {

// Seconds per step. Expected positions are multiples of it, scaled by pitch where that is set.
constexpr float Frame = 0.1f;

struct AudioFixture : ::testing::Test {
    Engine engine;
    // The clip is assigned after the component is added, and nothing has started by then: the
    // scheduling test relies on an empty history.
    AudioSource* MakeSource(float clipLength, const Vector3& pos = Vec3::zero) {
        SceneObject* o = engine.CreateObject("Speaker");
        o->transform().SetPosition(pos);
        auto* s = o->AddComponent<AudioSource>();
        s->clip = AudioClip::Create("clip", clipLength);
        return s;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(Frame);
    }
};

// The position grows by 0.1 x pitch per frame. At double speed a 0.5 clip stands at 0.4 after two
// frames and is over in the third; looping for seven frames gives 0.7 - 0.5 = 0.2.
TEST_F(AudioFixture, NonLoopingSourceStopsAtClipEndAndLoopWraps) {
    struct Case {
        float length, pitch;
        bool loop;
        int frames;
        bool playing;
        float time;
    };
    const Case cases[] = {
        {0.5f, 1, false, 4, true, 0.4f},                                  // just before the end
        {0.5f, 1, false, 5, false, 0.0f},                                 // at the end: stopped and rewound
        {0.5f, 2, false, 2, true, 0.4f},                                  // double speed
        {0.5f, 2, false, 3, false, 0.0f}, {0.5f, 1, true, 7, true, 0.2f}, // looped around once
        {0.0f, 1, true, 1, false, 0.0f},                                  // an empty clip can't loop
    };
    for (const Case& c : cases) {
        AudioSource* s = MakeSource(c.length);
        s->pitch = c.pitch;
        s->loop = c.loop;
        s->Play();
        EXPECT_TRUE(s->isPlaying());
        Frames(c.frames);
        EXPECT_EQ(s->isPlaying(), c.playing) << c.length << " x" << c.pitch << " frames " << c.frames;
        EXPECT_NEAR(s->time(), c.time, 1e-4f);
        // Removed at once, so that no source from an earlier case is left running in the next.
        engine.DestroyImmediate(s->sceneObject());
    }
}

// A time scale of 0 doesn't slow the sources. The listener pause holds each source that doesn't
// ignore it, while the mixer clock runs on.
TEST_F(AudioFixture, MixerRunsOnUnscaledTimeAndGlobalPauseHolds) {
    AudioSource* s = MakeSource(10);
    AudioSource* menu = MakeSource(10);
    menu->ignoreListenerPause = true;
    s->Play();
    menu->Play();
    Time::SetTimeScale(0);
    Frames(2);
    EXPECT_NEAR(s->time(), 0.2f, 1e-4f);

    AudioListener::SetPause(true);
    double clock = AudioSettings::dspTime();
    Frames(3);
    EXPECT_NEAR(s->time(), 0.2f, 1e-4f);
    // A source held by the global pause still reports that it is playing, unlike one stopped by
    // its own Pause.
    EXPECT_TRUE(s->isPlaying());
    // Two frames before the pause and three during it: 0.2 + 0.3.
    EXPECT_NEAR(menu->time(), 0.5f, 1e-4f);
    EXPECT_NEAR(AudioSettings::dspTime(), clock + 0.3, 1e-6);

    AudioListener::SetPause(false);
    Frames(1);
    EXPECT_NEAR(s->time(), 0.3f, 1e-4f);
}

TEST_F(AudioFixture, SourcePauseStopAndDisable) {
    AudioSource* s = MakeSource(10);
    s->Play();
    Frames(1);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    Frames(2);
    EXPECT_NEAR(s->time(), 0.1f, 1e-4f);
    s->UnPause();
    Frames(1);
    EXPECT_NEAR(s->time(), 0.2f, 1e-4f);
    // A position beyond the end is clamped to the clip length of 10.
    s->SetTime(99);
    EXPECT_FLOAT_EQ(s->time(), 10.0f);
    s->SetTime(4);
    // Deactivating the object stops its source and takes it off the mixer's playing list.
    s->sceneObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(AudioMixer::Instance().playing().empty());
}

TEST_F(AudioFixture, PlayOnAwakeStartsWhenActivated) {
    SceneObject* o = engine.CreateObject("Pooled");
    // Inactive while it is set up, so the clip is in place before the first activation looks for
    // it.
    o->SetActive(false);
    auto* s = o->AddComponent<AudioSource>();
    s->clip = AudioClip::Create("loop", 3);
    o->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    s->playOnAwake = false;
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioFixture, ScheduledStartWaitsForTheMixerClock) {
    AudioSource* s = MakeSource(1);
    // The start falls between two frames: the clock reads 0.2 after two and 0.3 after three. The
    // source then begins 0.05 in, so the late frame costs no sync.
    s->PlayDelayed(0.25f);
    EXPECT_TRUE(s->isScheduled());
    Frames(2);
    EXPECT_TRUE(s->isScheduled());
    EXPECT_TRUE(AudioMixer::Instance().history().empty());
    Frames(1); // clock 0.3: started 0.05 into this step
    EXPECT_FALSE(s->isScheduled());
    EXPECT_NEAR(s->time(), 0.05f, 1e-4f);
    ASSERT_EQ(AudioMixer::Instance().history().size(), 1u);

    AudioSource* late = MakeSource(1);
    late->PlayScheduled(AudioSettings::dspTime() - 1); // in the past: at once
    EXPECT_TRUE(late->isPlaying());
    EXPECT_FALSE(late->isScheduled());
}

// One-shots play without Play being called and keep isPlaying true until the last one ends. The
// recorded volume is the source's times the shot's, 0.5 x 0.8 = 0.4, and a null clip is ignored.
TEST_F(AudioFixture, OneShotsOverlayAndAreRecorded) {
    AudioSource* s = MakeSource(5);
    s->volume = 0.5f;
    s->PlayOneShot(AudioClip::Create("shot", 0.25f), 0.8f);
    s->PlayOneShot(nullptr);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->oneShotCount(), 1);
    auto& rec = AudioMixer::Instance().history().back();
    EXPECT_EQ(rec.clip, "shot");
    EXPECT_FLOAT_EQ(rec.volume, 0.4f);
    EXPECT_TRUE(rec.oneShot);
    // 0.3 seconds, just past the 0.25 clip.
    Frames(3);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->oneShotCount(), 0);
}

TEST_F(AudioFixture, ClipAtPointIsPositionalAndGoneWhenDone) {
    SceneObject* ears = engine.CreateObject("Ears");
    ears->AddComponent<AudioListener>();
    AudioSource* s = AudioSource::PlayClipAtPoint(AudioClip::Create("boom", 0.3f), {0, 0, 8}, 0.5f);
    ASSERT_NE(s, nullptr);
    // Watches the temporary object, which destroys itself; the reference turns false then, and the
    // plain source pointer must not be used any more.
    Ref<SceneObject> obj(s->sceneObject());
    s->minDistance = 2;
    // Loudness falls as minimum distance over distance, here 2 / 8. With the maximum set to 4, the
    // distance counts as 4 and the factor stays at 2 / 4.
    EXPECT_NEAR(s->HeardVolume(), 0.5f * 2 / 8, 1e-5f);
    s->maxDistance = 4; // falloff holds beyond the max distance
    EXPECT_NEAR(s->HeardVolume(), 0.5f * 2 / 4, 1e-5f);
    ASSERT_EQ(AudioMixer::Instance().playing().size(), 1u);
    EXPECT_EQ(AudioMixer::Instance().playing()[0].clip, "boom");
    // At 0.2 the 0.3 clip is still running; two more frames pass its end and leave room for the
    // cleanup.
    Frames(2);
    EXPECT_TRUE(obj);
    Frames(2);
    EXPECT_FALSE(obj);
    EXPECT_EQ(AudioSource::PlayClipAtPoint(nullptr, Vec3::zero), nullptr);
}

TEST_F(AudioFixture, HeardVolumeHonoursMuteAndMasterVolume) {
    AudioSource* s = MakeSource(1);
    s->volume = 0.8f;
    AudioListener::SetVolume(0.5f);
    EXPECT_FLOAT_EQ(s->HeardVolume(), 0.4f);
    s->mute = true;
    EXPECT_FLOAT_EQ(s->HeardVolume(), 0.0f);
}

TEST(AudioClipTest, RejectsNegativeLength) {
    EXPECT_THROW(AudioClip("bad", -1), std::invalid_argument);
}

} // namespace
