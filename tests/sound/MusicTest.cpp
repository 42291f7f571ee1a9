/*
 * Checks who may use the one music source: the menu playlist, the radio or the timed-quest loop.
 * MusicTest registers empty scenes and builds the BackgroundMusic player, and its tests switch
 * scenes, store the benchmark flag and look at the player's source. TimedQuestMusicTest adds a
 * radio and a vehicle, then runs the loop against them. The player is a single shared instance
 * that outlives scene loads, so the order of loading, creating and stepping decides what is heard.
 */
#include "SoundFixture.h"

#include "character/HitEntity.h"
#include "character/PlayerInteractionsManager.h"
#include "foundation/BackgroundMusic.h"
#include "foundation/RadioManager.h"
#include "foundation/SystemSettingsList.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/VehicleSpecific.h"

#include <map>
#include <vector>

using sky::SceneObject;

namespace {

class MusicTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        // An empty "Menu" in place of the authored one, for this test only (content registers its own again).
        sky::Engine::RegisterScene("Menu", [] {});
    }
    static void SetUpTestSuite() {
        sky::Engine::RegisterScene("MusicTest.Shop", [] {});
        sky::Engine::RegisterScene("MusicTest.Mission", [] {});
        sky::Engine::RegisterTemplate("MusicTest.RadioCar",
                                      [](SceneObject& o) { o.AddComponent<VehicleSpecific>(); });
        sky::Engine::RegisterTemplate("MusicTest.SilentCar", [](SceneObject& o) {
            o.AddComponent<VehicleSpecific>()->HasRadio = false;
        });
    }

    // The music player built as a scene authors it: values set before the object wakes.
    BackgroundMusic* MakePlayer(std::vector<std::shared_ptr<sky::AudioClip>> clips) {
        auto* o = SceneObject::Create("BackgroundMusic");
        o->SetActive(false);
        o->AddComponent<sky::AudioSource>()->playOnAwake = false;
        // The source is added before the player on the same inactive object, so it is there when
        // the player wakes on activation. A second player made this way marks itself for
        // destruction, but its pointer can still be read until a frame has run.
        auto* music = o->AddComponent<BackgroundMusic>();
        music->Clips = std::move(clips);
        music->TimeQuestClip = Clip("Countdown", 30.0f);
        o->SetActive(true);
        return music;
    }
    static void BenchmarkDone() {
        // The flag goes into the stored profile under the enum's name. Until it is stored, the
        // playlist stays silent even in the menu.
        BaseProfile::StoreValue(true, sky::EnumName(SystemSettingsList::PerformanceDetected));
    }
};

TEST_F(MusicTest, PlaylistPlaysOnlyInTheMenuOnceTheBenchmarkHasRun) {
    auto clip = Clip("Theme", 1.0f);
    engine.LoadScene("Menu");
    BackgroundMusic* music = MakePlayer({clip});
    Steps(5);
    EXPECT_FALSE(music->GetAudioSource()->isPlaying()); // fresh install: silent

    BenchmarkDone();
    engine.LoadScene("MusicTest.Mission");
    engine.LoadScene("Menu"); // the player survives both loads
    ASSERT_EQ(BackgroundMusic::instance(), music);
    Steps(2);
    EXPECT_TRUE(music->GetAudioSource()->isPlaying());
    EXPECT_EQ(music->GetAudioSource()->clip, clip);

    // The first check runs before any step, so the stop must come from the load itself. The second
    // one, five steps later, shows that the player does not start again outside the menu.
    engine.LoadScene("MusicTest.Mission");
    EXPECT_FALSE(music->GetAudioSource()->isPlaying());
    Steps(5);
    EXPECT_FALSE(music->GetAudioSource()->isPlaying());
}

TEST_F(MusicTest, AnySceneLoadStopsTheSource) {
    BenchmarkDone();
    engine.LoadScene("Menu");
    BackgroundMusic* music = MakePlayer({Clip("Theme", 60.0f)});
    Steps(2);
    ASSERT_TRUE(music->GetAudioSource()->isPlaying());
    engine.LoadScene("MusicTest.Shop", sky::LoadSceneMode::Additive);
    EXPECT_FALSE(music->GetAudioSource()->isPlaying());
    // The menu is still the active scene, so the playlist goes on.
    Steps(2);
    EXPECT_TRUE(music->GetAudioSource()->isPlaying());
}

TEST_F(MusicTest, NeverTheSameClipTwiceInARowAndOneClipRepeats) {
    BenchmarkDone();
    engine.LoadScene("Menu");
    std::vector<std::shared_ptr<sky::AudioClip>> clips = {Clip("A", 0.1f), Clip("B", 0.1f), Clip("C", 0.1f)};
    BackgroundMusic* music = MakePlayer(clips);
    sky::AudioSource* source = music->GetAudioSource();
    std::map<std::string, int> plays;
    std::shared_ptr<sky::AudioClip> previous;
    // No frame runs in this loop, so each change of clip comes from PlayOther and not from a clip
    // that ended. The first comparison is against null and so only proves that a clip was chosen.
    // A plain A, B, A, B order would pass the comparisons too, which is why the size check below
    // asks for all three names.
    for (int i = 0; i < 60; ++i) {
        music->PlayOther();
        EXPECT_NE(source->clip, previous);
        previous = source->clip;
        ++plays[previous->name()];
    }
    EXPECT_EQ(plays.size(), 3u);

    // With a single clip, leaving out the previous one would leave nothing to play, so the rule
    // gives way and the same clip starts again.
    music->Clips = {clips[0]};
    music->PlayOther();
    music->PlayOther();
    EXPECT_EQ(source->clip, clips[0]);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(MusicTest, EmptyPlaylistPlaysNothing) {
    BenchmarkDone();
    engine.LoadScene("Menu");
    BackgroundMusic* music = MakePlayer({});
    Steps(5);
    EXPECT_FALSE(music->GetAudioSource()->isPlaying());
    EXPECT_EQ(music->GetAudioSource()->clip, nullptr);
}

TEST_F(MusicTest, LaterCopyDestroysItselfAndVolumeFollowsMusicWithItsFactor) {
    sound().SetMusicValue(0.8f);
    BackgroundMusic* music = MakePlayer({});
    EXPECT_FLOAT_EQ(music->GetAudioSource()->volume, 0.8f); // at creation the factor is not applied
    // The first player keeps the instance. The copy is already marked on return from MakePlayer,
    // with no frame in between.
    BackgroundMusic* copy = MakePlayer({});
    EXPECT_TRUE(copy->sceneObject()->IsDestroying());
    EXPECT_EQ(BackgroundMusic::instance(), music);

    // A change of the setting reaches the source at once, now with the player's factor of 0.5: 0.5
    // * 0.6 = 0.3. Muting brings it to 0.
    sound().SetMusicValue(0.6f);
    EXPECT_FLOAT_EQ(music->GetAudioSource()->volume, 0.5f * 0.6f);
    sound().SetMusicMuted(true);
    EXPECT_FLOAT_EQ(music->GetAudioSource()->volume, 0.0f);
}

// The timed-quest loop takes the music source from the radio and hands it back in a vehicle with a radio.
class TimedQuestMusicTest : public MusicTest {
protected:
    void SetUp() override {
        MusicTest::SetUp();
        // The player comes first because the radio plays through its source. Its playlist is
        // empty, so only the radio and the quest loop can start that source in these tests.
        music = MakePlayer({});
        radio = SceneObject::Create("Radio")->AddComponent<RadioManager>();
        stations.Add({"Skyline FM", "Logo", {Clip("Song", 200.0f)}});
        // The radio gets a plain pointer to the fixture's list, which the fixture owns.
        radio->m_Stations = &stations;
        interactions = SceneObject::Create("Interactions")->AddComponent<PlayerInteractionsManager>();
        car = SceneObject::Create("Car")->AddComponent<DrivableVehicle>();
        interactions->LastDrivableVehicle = car;
    }

    BackgroundMusic* music = nullptr;
    RadioManager* radio = nullptr;
    MusicList stations;
    PlayerInteractionsManager* interactions = nullptr;
    DrivableVehicle* car = nullptr;
};

TEST_F(TimedQuestMusicTest, LoopBlocksTheRadioUntilItStops) {
    // The radio comes back only if the player sits in a vehicle whose template has a radio. Each
    // of the other rows breaks one part of that: a car with HasRadio false, a player on foot, and
    // a car with no template named.
    struct Case {
        const char* model;
        bool inVehicle;
        bool radioAfter;
    } cases[] = {
        {"MusicTest.RadioCar", true, true},
        {"MusicTest.SilentCar", true, false},
        {"MusicTest.RadioCar", false, false},
        {"", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model) + (c.inVehicle ? " in vehicle" : " on foot"));
        car->VehicleSpecificPrefab = c.model;
        interactions->inVehicle = c.inVehicle;
        radio->EnableRadio();
        ASSERT_TRUE(radio->isPlay());

        music->PlayTimeQuestClip();
        sky::AudioSource* source = music->GetAudioSource();
        EXPECT_FALSE(radio->isPlay());
        EXPECT_TRUE(radio->BlockRadio);
        EXPECT_EQ(source->clip, music->TimeQuestClip);
        EXPECT_TRUE(source->loop);
        EXPECT_TRUE(source->isPlaying());
        radio->EnableRadio(); // entering a vehicle meanwhile changes nothing
        EXPECT_FALSE(radio->isPlay());

        music->StopTimeQuestClip();
        EXPECT_FALSE(radio->BlockRadio);
        EXPECT_FALSE(source->loop);
        EXPECT_EQ(radio->isPlay(), c.radioAfter);
        // The loop has let go of the source by now, so it plays exactly when the radio has taken
        // it back.
        EXPECT_EQ(source->isPlaying(), c.radioAfter);
        // Switching off here gives the next row the same start, whether or not this one brought
        // the radio back.
        radio->DisableRadio();
    }
}

} // namespace
