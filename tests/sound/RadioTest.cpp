/*
 * Runs RadioManager on hand-made station lists and checks which station and clip play, and from
 * what position. The radio has no source of its own: it plays through the BackgroundMusic player,
 * so the fixture creates that first, then the message log and the radio's panel, text and image.
 * The tests fill the list, switch the radio on and let time pass with Seconds. A station that was
 * left keeps moving on as if it were still on air, which is what the position checks measure.
 */
#include "SoundFixture.h"

#include "content/Content.h"
#include "content/ui/GameInterface.h"
#include "foundation/BackgroundMusic.h"
#include "foundation/PoolManager.h"
#include "foundation/RadioManager.h"
#include "frontend/InGameLogManager.h"
#include "platform/core/SceneObject.h"
#include "platform/input/VirtualInput.h"

#include <set>

using sky::SceneObject;

namespace {

class RadioTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        auto* musicObject = SceneObject::Create("BackgroundMusic");
        // The source has to be on the object before BackgroundMusic is added, because the object
        // is already active.
        musicObject->AddComponent<sky::AudioSource>()->playOnAwake = false;
        musicObject->AddComponent<BackgroundMusic>();
        content::RegisterAll();
        SceneObject::Create("PoolManager")->AddComponent<PoolManager>();
        log = content::BuildMessageLog(SceneObject::Create("Interface"));
        panel = SceneObject::Create("RadioPanel");
        // The panel starts hidden, so finding it active later shows that the radio opened it.
        panel->SetActive(false);
        radio = SceneObject::Create("Radio")->AddComponent<RadioManager>();
        radio->RadioPanel = panel;
        radio->RadioNameText = SceneObject::Create("Name")->AddComponent<sky::Text>();
        radio->RadioLogoImage = SceneObject::Create("Logo")->AddComponent<sky::Image>();
        // The radio points at the fixture's list rather than at a copy, so stations that a test
        // adds afterwards are seen.
        radio->m_Stations = &stations;
    }
    sky::AudioSource* source() { return BackgroundMusic::instance()->GetAudioSource(); }
    void Seconds(float s) { engine.Run(s, 0.02f); }
    RadioStation& Station(int i) { return stations.Item(i); }

    MusicList stations;
    InGameLogManager* log = nullptr;
    SceneObject* panel = nullptr;
    RadioManager* radio = nullptr;
};

TEST_F(RadioTest, StationResumesWhereItWouldBeWhenEnoughOfItsClipRemains) {
    stations.Add({"One", "LogoOne", {Clip("One_A", 300.0f), Clip("One_B", 300.0f)}});
    stations.Add({"Two", "LogoTwo", {Clip("Two_A", 300.0f)}});
    Seconds(1.0f);
    radio->EnableRadio();
    ASSERT_TRUE(radio->isPlay());
    EXPECT_TRUE(panel->activeSelf());
    const int first = radio->currentRadioIndex();
    const RadioStation& station = Station(first);
    EXPECT_EQ(radio->RadioNameText->text, station.Name);
    EXPECT_EQ(radio->RadioLogoImage->sprite, station.LogoSprite);
    ASSERT_FALSE(log->messageStack().empty());
    EXPECT_EQ(log->messageStack().back()->text, station.Name);
    EXPECT_EQ(log->messageStack().back()->color, log->ColorOf(MessageType::RadioName));
    EXPECT_TRUE(source()->isPlaying());
    // Never started later than 1.5 s before the clip's end.
    EXPECT_LE(source()->time(), 300.0f - RadioManager::ClipOffset);

    Seconds(5.0f);
    // If the station is left at 40 s and the radio spends 10 s on the other one, the clip must
    // resume at about 50 s. With two stations, PrevStation undoes NextStation.
    auto clip = source()->clip;
    float leftAt = source()->time();
    radio->NextStation();
    EXPECT_NE(radio->currentRadioIndex(), first);
    Seconds(10.0f);
    radio->PrevStation();
    ASSERT_EQ(radio->currentRadioIndex(), first);
    EXPECT_EQ(source()->clip, clip);
    EXPECT_NEAR(source()->time(), leftAt + 10.0f, 0.05f);
}

TEST_F(RadioTest, StationLeftTooLongStartsAnotherClipAtARandomPlace) {
    // Two clips, so that there is another one to change to when the old one has run too far.
    stations.Add({"One", "", {Clip("One_A", 20.0f), Clip("One_B", 20.0f)}});
    stations.Add({"Two", "", {Clip("Two_A", 300.0f)}});
    std::set<float> starts;
    for (int round = 0; round < 5; ++round) {
        radio->EnableRadio();
        // EnableRadio may land on either station, so the loop steps on until the first one plays.
        while (radio->currentRadioIndex() != 0)
            radio->NextStation();
        // A clip of 20 s starts no later than 18.5 s, so after 1 s it has reached 19.5 s at most
        // and is still the same clip when it is read.
        Seconds(1.0f);
        auto clip = source()->clip;
        radio->NextStation();
        Seconds(19.0f); // 1 s + 19 s leaves no more than 1.5 s of the old clip
        radio->PrevStation();
        EXPECT_NE(source()->clip, clip);
        EXPECT_LE(source()->time(), 20.0f - RadioManager::ClipOffset);
        // Five returns must give at least two different start positions, which rules out a fixed
        // starting point.
        starts.insert(source()->time());
        radio->DisableRadio();
    }
    EXPECT_GT(starts.size(), 1u);
}

TEST_F(RadioTest, OneClipStationRepeatsItsClip) {
    auto song = Clip("Only", 3.0f);
    stations.Add({"Solo", "", {song}});
    radio->EnableRadio();
    for (int i = 0; i < 3; ++i) {
        // Each wait is as long as the clip, so the clip's end is passed in every round and the
        // station has to start it again.
        Seconds(3.0f);
        EXPECT_EQ(source()->clip, song);
        EXPECT_TRUE(source()->isPlaying());
    }
}

TEST_F(RadioTest, GetRandomIndexTable) {
    struct Case {
        // The end is not part of the range, and the exclusion is left out of the draw. A range of
        // one value or none answers 0 whatever its start, as 3..4 shows. 0..3 without 1 leaves 0
        // and 2, and 50 draws make it very unlikely that one of two even choices is missed.
        int start, end, exclusion;
        std::set<int> allowed;
    } cases[] = {
        {0, 0, 0, {0}}, {0, 1, 0, {0}}, {3, 4, 3, {0}}, {0, 2, 0, {1}}, {0, 3, 1, {0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << ".." << c.end << " not " << c.exclusion);
        std::set<int> seen;
        for (int i = 0; i < 50; ++i)
            seen.insert(RadioManager::GetRandomIndex(c.start, c.end, c.exclusion));
        EXPECT_EQ(seen, c.allowed);
    }
}

TEST_F(RadioTest, StationChangesWhenTheRadioControlIsReleased) {
    for (const char* name : {"A", "B", "C"})
        stations.Add({name, "", {Clip(std::string(name) + "_Song", 200.0f)}});
    radio->EnableRadio();
    const int start = radio->currentRadioIndex();
    struct Step {
        float axis;
        int offset; // station index after the step, relative to the start
    } steps[] = {{1.0f, 0}, {1.0f, 0}, {0.0f, 1}, {0.0f, 1}, {-0.5f, 1}, {0.0f, 0}, {-1.0f, 0}, {0.0f, 2}};
    for (const Step& s : steps) {
        sky::VirtualInput::SetAxis("Radio", s.axis);
        Seconds(0.1f);
        EXPECT_EQ(radio->currentRadioIndex(), (start + s.offset) % 3) << "axis " << s.axis;
    }
}

TEST_F(RadioTest, EmptyListLeavesTheRadioOffAndAStationWithoutClipsIsSilent) {
    radio->EnableRadio();
    EXPECT_FALSE(radio->isPlay());
    EXPECT_FALSE(panel->activeSelf());
    // With no stations, both switches and the running updates have to cope with having nothing to
    // select.
    radio->NextStation();
    radio->PrevStation();
    Seconds(0.1f);

    stations.Add({"Static", "", {}});
    radio->EnableRadio();
    // A station without clips still counts as on and shows its name, but the source stays silent.
    EXPECT_TRUE(radio->isPlay());
    EXPECT_EQ(radio->RadioNameText->text, "Static");
    Seconds(1.0f);
    EXPECT_FALSE(source()->isPlaying());
}

TEST_F(RadioTest, BlockKeepsTheRadioOffAndSwitchingOffKeepsNoPosition) {
    stations.Add({"One", "", {Clip("One_A", 300.0f)}});
    radio->BlockRadio = true;
    radio->EnableRadio();
    EXPECT_FALSE(radio->isPlay());
    radio->BlockRadio = false;
    radio->EnableRadio();
    ASSERT_TRUE(radio->isPlay());
    Seconds(2.0f);
    radio->DisableRadio();
    EXPECT_FALSE(radio->isPlay());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(source()->isPlaying());
    // After 2 s of play the station still holds position 0, unlike a station left with
    // NextStation, which resumes later.
    EXPECT_FLOAT_EQ(Station(0).LastClipTime, 0.0f);
    EXPECT_TRUE(Station(0).StationEnabled);
}

} // namespace
