#include "SoundFixture.h"

#include "content/Content.h"
#include "content/sound/SoundContent.h"
#include "content/ui/GameInterface.h"
#include "foundation/BackgroundMusic.h"
#include "foundation/PointSoundManager.h"
#include "foundation/RadioManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"

namespace {

// The authored sound data reads back whole and the game scene's pieces work together.
TEST_F(SoundTest, AuthoredGameSoundPlaysTableRowsAndTheRadio) {
    content::RegisterAll();
    sky::LogCapture log;
    auto* root = sky::SceneObject::Create("Game");
    content::AddGameSound(root);
    content::BuildMessageLog(root);
    engine.Frame(0.02f);

    MusicList& stations = content::RadioStations();
    ASSERT_GT(stations.Count(), 0);
    for (int i = 0; i < stations.Count(); ++i)
        EXPECT_FALSE(stations.Item(i).AudioClips.empty()) << stations.Item(i).Name;

    PointSoundManager* points = PointSoundManager::Instance();
    ASSERT_NE(points, nullptr);
    for (const auto& row : points->AudioClips) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(row.clip, nullptr);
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
    engine.Frame(0.02f);
    EXPECT_EQ(BackgroundMusic::instance(), music);
    EXPECT_EQ(engine.FindObjectByName("Menu"), nullptr);
    EXPECT_FALSE(music->sceneObject()->IsDestroying());
}

} // namespace
