/*
 * Reads sound data through the content layer and checks both the authored tables and damaged ones.
 * The first tests build the game's sound objects and load the real scenes to see that rows, radio
 * and menu music work together. The SoundDataTest cases put their own JSON text in place of an
 * asset, run the reader and compare the rows that are kept with the logged errors. Those texts
 * belong to the process-wide assets, so they must be set before the reader or scene runs and are
 * cleared after each test.
 */
#include "SoundFixture.h"

#include "content/Content.h"
#include "content/city/CityBuilder.h"
#include "content/sound/SoundContent.h"
#include "content/ui/GameInterface.h"
#include "foundation/BackgroundMusic.h"
#include "foundation/PointSoundManager.h"
#include "foundation/RadioManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"

namespace {

// The authored sound data reads back whole and the game scene's pieces work together.
TEST_F(SoundTest, AuthoredGameSoundPlaysTableRowsAndTheRadio) {
    content::RegisterAll();
    // Capture starts before the sound objects are built and lasts to the end, where the log must
    // be empty. A lookup that fails along the way, such as a category without rows, would leave an
    // error there.
    sky::LogCapture log;
    auto* root = sky::SceneObject::Create("Game");
    content::AddGameSound(root);
    // The radio announces its station in the message log, so the log has to exist before
    // EnableRadio is called.
    content::BuildMessageLog(root);
    engine.Frame(0.02f);

    MusicList& stations = content::RadioStations();
    ASSERT_GT(stations.Count(), 0);
    // The readers accept a station without clips, so the authored list has to be checked for that
    // here.
    for (int i = 0; i < stations.Count(); ++i)
        EXPECT_FALSE(stations.Item(i).AudioClips.empty()) << stations.Item(i).Name;

    PointSoundManager* points = PointSoundManager::Instance();
    ASSERT_NE(points, nullptr);
    for (const auto& row : points->AudioClips) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(row.clip, nullptr);
        // This row is meant to be found by name alone, so it may have no category. Its clip has
        // another spelling, "Quest_Failed", as the history check below shows.
        if (row.name != "QwestFailed") {
            EXPECT_NE(row.type, TypeOfSound::None);
        }
    }
    points->PlaySoundAtPoint({}, std::string("QwestFailed"));
    EXPECT_EQ(sky::AudioMixer::Instance().history().back().clip, "Quest_Failed");
    points->PlaySoundAtPoint({}, TypeOfSound::Explosion);

    RadioManager::Instance()->EnableRadio();
    EXPECT_TRUE(BackgroundMusic::instance()->GetAudioSource()->isPlaying());
    EXPECT_TRUE(log.entries().empty());
}

} // namespace

namespace {

TEST_F(SoundTest, MenuMusicPlayerOutlivesTheMenuAloneAndTheGameKeepsIt) {
    content::RegisterAll();
    engine.LoadScene("Menu");
    BackgroundMusic* music = BackgroundMusic::instance();
    ASSERT_NE(music, nullptr);
    EXPECT_FALSE(music->Clips.empty());
    engine.LoadScene("Game");
    // The frame lets pending destruction finish, so that the menu's own object is gone and a
    // player caught up in it would be noticed.
    engine.Frame(0.02f);
    EXPECT_EQ(BackgroundMusic::instance(), music);
    EXPECT_EQ(engine.FindObjectByName("Menu"), nullptr);
    EXPECT_FALSE(music->sceneObject()->IsDestroying());
}

} // namespace

namespace {

class SoundDataTest : public SoundTest {
protected:
    // Without this, the damaged texts would stay in place for tests that run later in the same
    // process. It comes before the base tear-down.
    void TearDown() override {
        sky::Assets::ClearTexts();
        SoundTest::TearDown();
    }
};

// Each bad row is named with its file, place and member, and skipped; the good rows around it stay.
TEST_F(SoundDataTest, BadPointSoundRowsAreNamedAndSkipped) {
    // Each row breaks one member or is not an object at all, so exactly one error is expected for
    // it. "Type" must be one of the known names, and numbers may be 0 but not negative.
    struct Case {
        const char* row;
        const char* error;
    };
    const Case cases[] = {
        {R"({"Type":"hit","Clip":"C","Length":1,"Volume":1})",
         "Rows[1]: \"Name\" is missing; the row is skipped"},
        {R"({"Name":"N","Clip":"C","Length":1,"Type":"hit"})",
         "Rows[1]: \"Volume\" is missing; the row is skipped"},
        {R"({"Name":"N","Clip":"C","Length":1,"Volume":1})",
         "Rows[1]: \"Type\" is missing; the row is skipped"},
        {R"({"Name":"N","Type":"hit","Clip":"C","Length":1,"Volume":"loud"})",
         "Rows[1]: \"Volume\" is not a number from 0; the row is skipped"},
        {R"({"Name":7,"Type":"hit","Clip":"C","Length":1,"Volume":1})",
         "Rows[1]: \"Name\" is not a text; the row is skipped"},
        {R"({"Name":"N","Type":"Boom","Clip":"C","Length":1,"Volume":1})",
         "Rows[1]: \"Type\" names no sound type ('Boom'); the row is skipped"},
        {R"({"Name":"N","Type":"hit","Length":1,"Volume":1})",
         "Rows[1]: \"Clip\" is missing; the row is skipped"},
        {R"({"Name":"N","Type":"hit","Clip":"C","Length":-1,"Volume":1})",
         "Rows[1]: \"Length\" is not a number from 0; the row is skipped"},
        {R"("just text")", "Rows[1]: the row is not an object; the row is skipped"},
    };
    const std::string good = R"({"Name":"Hit","Type":"hit","Clip":"Hit_Punch","Length":0.4,"Volume":0.8})";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // The bad row stands between two copies of a good one, so it is Rows[1] in the message.
        // Two rows left over show that reading goes on after the fault, and also that a repeated
        // name is accepted.
        sky::Assets::SetText("Sound/PointSounds",
                             R"({"Volume":0.5,"Rows":[)" + good + "," + c.row + "," + good + "]}");
        sky::LogCapture log;
        content::PointSoundTable table = content::ReadPointSounds("Sound/PointSounds");
        EXPECT_EQ(table.Rows.size(), 2u);
        EXPECT_FLOAT_EQ(table.Volume, 0.5f);
        EXPECT_EQ(log.Count(sky::LogLevel::Error), 1);
        EXPECT_TRUE(
            log.Contains(sky::LogLevel::Error, std::string("Sound data 'Sound/PointSounds', ") + c.error));
    }
}

TEST_F(SoundDataTest, BadStationsAndClipsAreSkippedAndAStationWithoutClipsIsKept) {
    // The faults sit on different levels, and each costs no more than its own level: a bad clip
    // leaves its list, a bad quest clip becomes null, and a bad name or logo drops the whole
    // station. Missing clips only leave a station silent.
    sky::Assets::SetText("Sound/Music", R"({
        "MenuMusic": [{"Name": "Theme", "Length": 10}, {"Length": 3}, {"Name": "Other"}],
        "TimeQuestClip": {"Name": "Loop", "Length": "long"},
        "Stations": [
            {"Name": 7, "Clips": []},
            {"Name": "Silent FM"},
            {"Name": "Some FM", "Logo": "L", "Clips": [{"Name": "A", "Length": 5}, {"Name": "B"}]},
            {"Name": "Odd FM", "Logo": 3, "Clips": []}
        ]})");
    sky::LogCapture log;
    content::MusicData music = content::ReadMusic("Sound/Music");
    ASSERT_EQ(music.MenuMusic.size(), 1u);
    EXPECT_EQ(music.MenuMusic[0]->name(), "Theme");
    EXPECT_EQ(music.TimeQuestClip, nullptr);
    // Of four stations the second and third remain and move up to places 0 and 1. The messages
    // below still use the places in the file, so a fault can be found there.
    ASSERT_EQ(music.Stations.size(), 2u);
    EXPECT_EQ(music.Stations[0].Name, "Silent FM");
    EXPECT_TRUE(music.Stations[0].AudioClips.empty());
    EXPECT_EQ(music.Stations[1].AudioClips.size(), 1u);
    const char* errors[] = {
        "MenuMusic[1]: \"Name\" is missing; the clip is skipped",
        "MenuMusic[2]: \"Length\" is missing; the clip is skipped",
        "TimeQuestClip: \"Length\" is not a number from 0; there is no timed-quest music",
        "Stations[0]: \"Name\" is not a text; the station is skipped",
        "Stations[1]: \"Clips\" is missing; the station is kept without clips",
        "Stations[2].Clips[1]: \"Length\" is missing; the clip is skipped",
        "Stations[3]: \"Logo\" is not a text; the station is skipped",
    };
    for (const char* e : errors)
        EXPECT_TRUE(log.Contains(sky::LogLevel::Error, std::string("Sound data 'Sound/Music', ") + e)) << e;
    // Seven different messages were found and the count is seven, so nothing else was reported. In
    // particular, a missing "Logo", as in the second station, is no error, while one of the wrong
    // kind is.
    EXPECT_EQ(log.Count(sky::LogLevel::Error), static_cast<int>(std::size(errors)));
}

// Damaged sound data costs its own rows only: the rest of the game scene (the city) is still built.
TEST_F(SoundDataTest, TheGameSceneBuildsWholeOverDamagedSoundData) {
    content::RegisterAll();
    // The list is filled on first use, so it is read here while the authored text is still in
    // place. Otherwise the damaged stations would be kept for the rest of the process.
    content::RadioStations(); // the process-wide station list comes from the authored data
    // These texts break whole members as well as single rows: a volume that is text, a row that is
    // a number and a menu list that is no list.
    sky::Assets::SetText("Sound/PointSounds", R"({"Volume":"loud","Rows":[{"Name":"X"}, 5]})");
    sky::Assets::SetText("Sound/Music", R"({"MenuMusic":3,"Stations":[{"Name":[1]}]})");
    bool failed = false;
    // The handler is added before the load, because the scene is built during that call.
    engine.sceneBuildFailed.Add([&](const sky::Scene&, const std::string&) { failed = true; });
    sky::LogCapture log;
    engine.LoadScene("Game");
    engine.Frame(0.02f);
    EXPECT_FALSE(failed);
    // Ordinary errors are expected from such data, so only exceptions are counted. The city's
    // stashed objects and the sound manager then show that building went on past the sound part.
    EXPECT_EQ(log.Count(sky::LogLevel::Exception), 0);
    EXPECT_GT(content::CountCity().stashedObjects, 0);
    EXPECT_NE(PointSoundManager::Instance(), nullptr);
}

} // namespace
