/*
 * Plays one-shot sounds through PointSoundManager and reads the result from the mixer's history or
 * from the live sources. The fixture sets up a pool, two sound templates and a small table of
 * rows, so a sound can be asked for by clip, by name or by category. In the usual case its volume
 * is the manager's 0.5 times the sound setting 0.8, and a row's own volume multiplies that again.
 * Sound objects are borrowed from the pool and go back when their clip is over. The settings' own
 * static one-shot is tested beside the manager and leaves out its factor.
 */
#include "SoundFixture.h"

#include "foundation/GameplayUtils.h"
#include "foundation/PointSoundManager.h"
#include "foundation/PoolManager.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <map>

using sky::SceneObject;

namespace {

const std::string kSound = "PointSoundTest.Sound";
const std::string kSound3D = "PointSoundTest.Sound3D";

class PointSoundTest : public SoundTest {
protected:
    static void SetUpTestSuite() {
        for (const std::string& name : {kSound, kSound3D})
            sky::Engine::RegisterTemplate(
                name, [](SceneObject& o) { o.AddComponent<sky::AudioSource>()->playOnAwake = false; });
    }
    void SetUp() override {
        SoundTest::SetUp();
        // The pool gets a step of its own before the manager exists, since the manager takes its
        // sound objects from it.
        SceneObject::Create("PoolManager")->AddComponent<PoolManager>();
        Steps(1);
        sound().SetSoundValue(0.8f);
        auto* o = SceneObject::Create("PointSoundManager");
        // The manager sleeps until its templates, volume and rows are filled in, so it wakes with
        // the whole table.
        o->SetActive(false);
        manager = o->AddComponent<PointSoundManager>();
        manager->pointSound = kSound;
        manager->SamplePointSound3D = kSound3D;
        manager->Volume = 0.5f;
        // Two rows share KickCar so that a category has something to choose from, Klaxon has one
        // row, and "NoClip" has a name but nothing to play. The second field is a row's own
        // template.
        manager->AudioClips = {
            {"KickA", "", kickA, 1.0f, TypeOfSound::KickCar},
            {"KickB", kSound3D, kickB, 0.5f, TypeOfSound::KickCar},
            {"Horn", "", Clip("Horn", 0.5f), 1.0f, TypeOfSound::Klaxon},
            {"NoClip", "", nullptr, 1.0f, TypeOfSound::None},
        };
        o->SetActive(true);
    }

    // The sound objects that play now.
    static std::vector<sky::AudioSource*> Playing() {
        std::vector<sky::AudioSource*> out;
        for (auto* s : sky::FindObjectsOfType<sky::AudioSource>())
            if (s->isPlaying()) out.push_back(s);
        return out;
    }

    // These are made by member initialisers and therefore exist before SetUp puts them into the
    // table.
    std::shared_ptr<sky::AudioClip> kickA = Clip("KickA", 1.0f);
    std::shared_ptr<sky::AudioClip> kickB = Clip("KickB", 1.0f);
    PointSoundManager* manager = nullptr;
};

TEST_F(PointSoundTest, OneShotsStartAtTheManagerVolumeAndAreSilentWhilePaused) {
    auto horn = Clip("Short", 0.3f);
    manager->PlaySoundAtPoint({1, 2, 3}, horn, 1.0f);
    auto playing = Playing();
    ASSERT_EQ(playing.size(), 1u);
    sky::AudioSource* first = playing[0];
    EXPECT_FLOAT_EQ(first->volume, 0.5f * 0.8f);
    EXPECT_EQ(first->transform().position(), sky::Vector3(1, 2, 3));

    // The history is held by reference, so later one-shots show up in it. A sound started during
    // the pause is still recorded, with volume 0, which tells a muted one-shot from one that was
    // never played.
    auto& history = sky::AudioMixer::Instance().history();
    GameplayUtils::PauseGame();
    manager->PlayCustomClipAtPoint({}, Clip("Paused", 0.3f));
    EXPECT_EQ(history.back().clip, "Paused");
    EXPECT_FLOAT_EQ(history.back().volume, 0.0f);
    EXPECT_FLOAT_EQ(first->volume, 0.5f * 0.8f); // a playing one-shot keeps its volume
    GameplayUtils::ResumeGame();
    manager->Play3DSoundOnPoint({}, Clip("After", 0.3f));
    EXPECT_FLOAT_EQ(history.back().volume, 0.5f * 0.8f);
    // No frame has run since the first sound, so all three one-shots still play. The pool tells
    // which template each object was made from, and only the Play3DSoundOnPoint call may have used
    // the 3D one.
    int copies3D = 0;
    for (auto* s : Playing())
        copies3D += PoolManager::Instance().PrefabOf(s->sceneObject())->name() == kSound3D;
    EXPECT_EQ(copies3D, 1);
}

TEST_F(PointSoundTest, SoundObjectGoesBackAfterItsClipAndAReuseIsNotCutOff) {
    auto& pool = PoolManager::Instance();
    manager->PlaySoundAtPoint({}, Clip("Long", 1.0f), 1.0f);
    SceneObject* object = Playing()[0]->sceneObject();
    // Returned early by someone else and taken again for a fresh one-shot of 2 s.
    sky::Time::SetTimeScale(1.0f);
    Steps(10);
    pool.ReturnToPool(object);
    manager->PlaySoundAtPoint({}, Clip("Fresh", 2.0f), 1.0f);
    // The case needs the second one-shot to get the very object that was just returned, and this
    // assertion makes sure of it. The first take's return falls due 1 s after its start, in the
    // middle of the 2 s clip, and must leave the newer take alone.
    ASSERT_TRUE(pool.IsInUse(object));

    Steps(45); // 1.1 s: the first one-shot's return is due, but it belongs to the older take
    EXPECT_TRUE(pool.IsInUse(object));
    EXPECT_TRUE(object->GetComponent<sky::AudioSource>()->isPlaying());
    Steps(60); // 2.2 s after the second take
    EXPECT_FALSE(pool.IsInUse(object));
    EXPECT_FALSE(object->activeSelf());
}

TEST_F(PointSoundTest, CategoriesAndNamesPickTheirRowsOrLogTheFault) {
    std::map<std::string, int> picks;
    // Rows of a category are picked at random with equal chance, whatever their own volume. Over
    // 400 draws each kick is expected 200 times with a standard deviation of 10, so the tolerance
    // of 40 is four deviations wide and a chance failure is very rare.
    for (int i = 0; i < 400; ++i) {
        manager->PlaySoundAtPoint({}, TypeOfSound::KickCar);
        const auto& last = sky::AudioMixer::Instance().history().back();
        ++picks[last.clip];
    }
    EXPECT_NEAR(picks["KickA"], 200, 40);
    EXPECT_NEAR(picks["KickB"], 200, 40);
    // A row's own volume and template.
    manager->PlaySoundAtPoint({}, std::string("KickB"));
    // 0.5 from the manager, 0.8 from the setting and 0.5 from the row make 0.2.
    EXPECT_FLOAT_EQ(sky::AudioMixer::Instance().history().back().volume, 0.5f * 0.8f * 0.5f);

    // A row that has no clip is reported like an unknown name, whereas a null clip passed in
    // directly is ignored without a message.
    struct Case {
        const char* what;
        std::function<void()> play;
        const char* error; // nullptr: silently nothing
    } cases[] = {
        {"category without rows", [&] { manager->PlaySoundAtPoint({}, TypeOfSound::Mech); }, "Wrong type"},
        {"unknown name", [&] { manager->PlaySoundAtPoint({}, std::string("Nope")); }, "Wrong sound name"},
        {"row without clip", [&] { manager->PlaySoundAtPoint({}, std::string("NoClip")); },
         "Wrong sound name"},
        {"empty clip", [&] { manager->PlaySound(nullptr, {}, 1.0f); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The history still holds the kicks from above and the rows before this one, so it is
        // emptied to let the check below speak for this call alone. The log capture is created
        // anew for the same reason.
        sky::AudioMixer::Instance().ClearHistory();
        sky::LogCapture log;
        c.play();
        EXPECT_TRUE(sky::AudioMixer::Instance().history().empty());
        if (c.error) {
            EXPECT_TRUE(log.Contains(sky::LogLevel::Error, c.error));
        } else {
            EXPECT_TRUE(log.entries().empty());
        }
    }
}

TEST_F(PointSoundTest, OneRowCategoryAlwaysPlaysThatRow) {
    // There is no rule against repeats here: a category with one row gives that row each time.
    for (int i = 0; i < 5; ++i) {
        manager->PlaySoundAtPoint({}, TypeOfSound::Klaxon);
        EXPECT_EQ(sky::AudioMixer::Instance().history().back().clip, "Horn");
    }
}

TEST_F(PointSoundTest, InstanceWithoutManagerLogsAndAnswersNone) {
    sky::Destroy(manager->sceneObject());
    // Destruction is completed by a frame. The log capture starts only afterwards, so the message
    // found comes from the Instance call.
    engine.Frame(0.02f);
    sky::LogCapture log;
    EXPECT_EQ(PointSoundManager::Instance(), nullptr);
    EXPECT_TRUE(log.Contains(sky::LogLevel::Error, "PointSoundManager is no initialized"));
}

TEST_F(PointSoundTest, EnteringAnAnimationStatePlaysItsSounds) {
    auto whoosh = Clip("Whoosh", 0.5f);
    // Both scripts sit on the "Kick" state, one with a fixed clip and one with a category. Each is
    // made by a factory, which is why the clip is captured by value. In the transition the first
    // "Kick" is the state and the one in If is the trigger of the same name.
    auto controller = sky::AnimatorControllerBuilder("Kicker")
                          .Trigger("Kick")
                          .Layer("Base")
                          .State("Idle")
                          .State("Kick")
                          .AddScript([whoosh] {
                              auto script = std::make_unique<PlaySoundOnAnimation>();
                              script->sound = whoosh;
                              return script;
                          })
                          .AddScript([] {
                              auto script = std::make_unique<PlaySoundTypeOnAnimation>();
                              script->soundType = TypeOfSound::Klaxon;
                              return script;
                          })
                          .Transition("Idle", "Kick")
                          .If("Kick")
                          .Build();
    auto* body = SceneObject::Create("Kicker");
    body->transform().SetPosition({4, 0, 2});
    auto* animator = body->AddComponent<sky::Animator>(controller);
    Steps(2);
    auto& history = sky::AudioMixer::Instance().history();
    // Cleared once the animator has settled in "Idle", so the history shows only what entering
    // "Kick" plays.
    sky::AudioMixer::Instance().ClearHistory();
    animator->SetTrigger("Kick");
    Steps(2);
    // Exactly two records mean that each script fired once on entry. They come in the order in
    // which the scripts were added, and both at the animated object's position.
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].clip, "Whoosh");
    EXPECT_FLOAT_EQ(history[0].volume, 0.5f * 0.8f);
    EXPECT_EQ(history[1].clip, "Horn");
    for (const auto& record : history)
        EXPECT_EQ(record.position, sky::Vector3(4, 0, 2));
}

// The settings' own one-shot: the channel's volume, mutes not applied.
TEST_F(PointSoundTest, SettingsOneShotUsesTheChannelVolumeIgnoringMutes) {
    sound().SetMusicValue(0.3f);
    sound().SetMusicMuted(true);
    sound().SetSoundMuted(true);
    auto& history = sky::AudioMixer::Instance().history();
    // Music uses its own 0.3, while Sound and GameSound share the 0.8 from SetUp. The manager's
    // factor of 0.5 plays no part here.
    for (auto [type, volume] :
         {std::pair{SoundManager::SoundType::Music, 0.3f}, std::pair{SoundManager::SoundType::Sound, 0.8f},
          std::pair{SoundManager::SoundType::GameSound, 0.8f}}) {
        SoundManager::PlaySoundAtPosition(Clip("Click", 0.2f), {1, 1, 1}, type);
        EXPECT_FLOAT_EQ(history.back().volume, volume);
        EXPECT_EQ(history.back().position, sky::Vector3(1, 1, 1));
    }
}

} // namespace
