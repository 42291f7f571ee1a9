/*
 * Checks the sound settings from the stored volumes through the change events to the components
 * that show or play them. The tests work on the shared SoundManager instance, which the fixture
 * drops before and after each test, so volumes start at 1 with nothing stored. A test subscribes
 * recorders or builds scene objects, changes a volume or a mute, and compares what arrived.
 * Objects whose fields must be in place when they wake are created inactive, configured and then
 * activated. Behaviour that belongs to a component's start needs an engine frame before it can be
 * checked.
 */
#include "SoundFixture.h"

#include "foundation/BaseSoundController.h"
#include "foundation/GameplayUtils.h"
#include "foundation/SoundSettingsControls.h"
#include "platform/ui/Selectable.h"

#include <vector>

using sky::SceneObject;
using Type = SoundManager::SoundType;

namespace {

// The whole stored string is compared because the two volumes carry different type tags, and a
// reader of the profile depends on the tag as well as on the number.
TEST_F(SoundTest, VolumesAreStoredAsDoubleAndSingleAndDefaultToOne) {
    EXPECT_FLOAT_EQ(sound().GetSoundValue(), 1.0f);
    EXPECT_FLOAT_EQ(sound().GetMusicValue(), 1.0f);
    sound().SetSoundValue(0.25f);
    sound().SetMusicValue(0.75f);
    EXPECT_EQ(Stored("SoundVolume"), R"({"$content":0.25,"$type":"System.Double"})");
    EXPECT_EQ(Stored("MusicVolume"), R"({"$content":0.75,"$type":"System.Single"})");

    // A fresh instance reads what is stored.
    SoundManager::ForgetInstance();
    EXPECT_FLOAT_EQ(sound().GetSoundValue(), 0.25f);
    EXPECT_FLOAT_EQ(sound().GetMusicValue(), 0.75f);
}

// What each channel's handlers hear, and what the volume reads meanwhile, across changes and mutes.
TEST_F(SoundTest, ChannelsAnnounceBeforeTakingTheValueWithTheirOwnMute) {
    // The volume is sampled inside the handler, which is what reveals whether the event is raised
    // before or after the new value is taken.
    struct Heard {
        float value;
        float volumeDuringCall;
    };
    std::vector<Heard> ui, game, music;
    sound().SoundChanged.Add([&](float v) { ui.push_back({v, sound().GetSoundValue()}); });
    sound().GameSoundChanged.Add([&](float v) { game.push_back({v, sound().GetSoundValue()}); });
    sound().MusicChanged.Add([&](float v) { music.push_back({v, sound().GetMusicValue()}); });

    sound().SetSoundValue(0.6f);
    ASSERT_EQ(ui.size(), 1u);
    EXPECT_FLOAT_EQ(ui[0].value, 0.6f);
    EXPECT_FLOAT_EQ(ui[0].volumeDuringCall, 1.0f); // the previous volume
    ASSERT_EQ(game.size(), 1u);
    EXPECT_FLOAT_EQ(game[0].value, 0.6f);

    // With the volume at 0.6, the interface channel hears 0.6 again and the game channel hears 0.
    // Both lists therefore hold two entries here and three after the next change.
    sound().SetGameSoundMuted(true); // re-announces the shared volume on both channels
    sound().SetSoundValue(0.4f);
    ASSERT_EQ(ui.size(), 3u);
    EXPECT_FLOAT_EQ(ui[1].value, 0.6f);
    EXPECT_FLOAT_EQ(ui[2].value, 0.4f);
    ASSERT_EQ(game.size(), 3u);
    EXPECT_FLOAT_EQ(game[1].value, 0.0f);
    EXPECT_FLOAT_EQ(game[2].value, 0.0f);
    // Unmuting announces the current volume, 0.4, not the 0.6 that applied when the mute began.
    sound().SetGameSoundMuted(false);
    EXPECT_FLOAT_EQ(game.back().value, 0.4f);

    // Both sound channels share one volume but not one mute, so the interface channel drops to 0
    // while the game channel stays at 0.4.
    sound().SetSoundMuted(true);
    EXPECT_FLOAT_EQ(ui.back().value, 0.0f);
    EXPECT_FLOAT_EQ(game.back().value, 0.4f);
    EXPECT_FLOAT_EQ(sound().GetSoundValue(), 0.4f); // a mute never changes the volume

    sound().SetMusicValue(0.3f);
    sound().SetMusicMuted(true);
    ASSERT_EQ(music.size(), 2u);
    EXPECT_FLOAT_EQ(music[0].value, 0.3f);
    EXPECT_FLOAT_EQ(music[0].volumeDuringCall, 1.0f);
    EXPECT_FLOAT_EQ(music[1].value, 0.0f);
    // The mute came after 0.3 was set, so finding 0.3 in the store shows that muting writes no
    // zero there.
    EXPECT_EQ(Stored("MusicVolume"), R"({"$content":0.3,"$type":"System.Single"})");
    // The five calls are 0.6 from the first change, 0.6 from the game mute, 0.4 from the second
    // change, 0.4 from the game unmute and 0 from the interface mute.
    EXPECT_EQ(ui.size(), 5u); // music never reaches the sound channels
}

// Pausing and resuming each announce the default volume of 1 on both sound channels. Only the game
// channel turns the first of these into 0, so interface sounds stay audible in a paused game.
TEST_F(SoundTest, PauseMutesInGameSoundOnly) {
    std::vector<float> game, ui;
    sound().GameSoundChanged.Add([&](float v) { game.push_back(v); });
    sound().SoundChanged.Add([&](float v) { ui.push_back(v); });
    GameplayUtils::PauseGame();
    GameplayUtils::ResumeGame();
    EXPECT_EQ(game, (std::vector<float>{0.0f, 1.0f}));
    EXPECT_EQ(ui, (std::vector<float>{1.0f, 1.0f}));
}

// Reading and writing with an unknown type fall back to the sound volume, but subscribing has no
// fallback. A handler attached to the wrong channel would otherwise react to changes it did not
// ask for.
TEST_F(SoundTest, TypeOutsideTheChannelsUsesTheSoundVolumeAndSubscribesNothing) {
    const auto odd = static_cast<Type>(7);
    sound().SetValueByType(0.2f, odd);
    EXPECT_FLOAT_EQ(sound().GetSoundValue(), 0.2f);
    EXPECT_FLOAT_EQ(sound().GetValueByType(odd), 0.2f);
    EXPECT_FLOAT_EQ(sound().GetMusicValue(), 1.0f);
    // No volume changes after this call, so the handler only catches an immediate call. The three
    // empty checks are what prove that nothing was subscribed.
    sound().AddValueChangeByType(odd, nullptr, [](float) { FAIL(); });
    EXPECT_TRUE(sound().SoundChanged.Empty());
    EXPECT_TRUE(sound().GameSoundChanged.Empty());
    EXPECT_TRUE(sound().MusicChanged.Empty());
}

TEST_F(SoundTest, SourceBinderFollowsItsChannelAndMusicVolume) {
    sound().SetMusicValue(0.5f);
    auto* source = Source("Engine");
    auto* controller = source->sceneObject()->AddComponent<BaseSoundController>();
    // Authored values are in place before the object wakes in a scene; here the defaults apply.
    EXPECT_FLOAT_EQ(source->volume, 1.0f);
    // The music volume is already 0.5 here, yet the source gets the plain 0.8, because this binder
    // is not marked as a music player.
    sound().SetSoundValue(0.8f);
    EXPECT_FLOAT_EQ(source->volume, 0.8f);

    // The object stays inactive while the binder's fields are set, so that waking it picks the
    // in-game channel and the music factor instead of the defaults.
    auto* inactive = SceneObject::Create("Weapon");
    inactive->SetActive(false);
    auto* musicSource = inactive->AddComponent<sky::AudioSource>();
    auto* musicController = inactive->AddComponent<BaseSoundController>();
    musicController->VolumeEffect = 0.5f;
    musicController->IsInGameSound = true;
    musicController->IsMusicPlayer = true;
    inactive->SetActive(true);
    // The volume is the product of the binder's own factor 0.5, the sound volume 0.8 and the music
    // volume 0.5, which gives 0.2.
    EXPECT_FLOAT_EQ(musicSource->volume, 0.5f * 0.8f * 0.5f);
    sound().SetGameSoundMuted(true);
    EXPECT_FLOAT_EQ(musicSource->volume, 0.0f);
    EXPECT_FLOAT_EQ(source->volume, 0.8f); // the other binder is on the interface channel

    // A destroyed binder's handler never runs again, though its source lives on.
    sky::Destroy(controller);
    // A frame passes between the destruction and the next change. The change to 0.3 must then
    // leave the source at the 0.8 it last received.
    engine.Frame(0.02f);
    sound().SetSoundValue(0.3f);
    EXPECT_FLOAT_EQ(source->volume, 0.8f);
}

TEST_F(SoundTest, ListBinderIsSubscribedWhileEnabled) {
    auto* a = Source("A");
    auto* b = Source("B");
    auto* o = SceneObject::Create("Ambience");
    o->SetActive(false);
    auto* controller = o->AddComponent<BaseDinamicSoundController>();
    controller->VolumeEffect = 0.5f;
    // The null entry stands between two real sources, so the binder has to skip it and still reach
    // the one behind it.
    controller->sources = {a, nullptr, b};
    sound().SetSoundValue(0.6f);
    o->SetActive(true);
    // Enabling applies the current volume at once, without waiting for a change: 0.6 times the
    // factor 0.5 is 0.3.
    EXPECT_FLOAT_EQ(a->volume, 0.3f);
    EXPECT_FLOAT_EQ(b->volume, 0.3f);

    controller->SetEnabled(false);
    // Had the disabled binder still been subscribed, this change would have raised the sources to
    // 0.5.
    sound().SetSoundValue(1.0f);
    EXPECT_FLOAT_EQ(a->volume, 0.3f);
    controller->SetEnabled(true);
    sound().SetSoundValue(0.8f);
    EXPECT_FLOAT_EQ(b->volume, 0.4f);
    // A single handler after disabling and enabling again shows that the cycle replaces the
    // subscription and does not stack a second one.
    EXPECT_EQ(sound().SoundChanged.Count(), 1);
}

// Plain pointers to parts that live in the scene; the struct owns none of them.
struct ToggleRig {
    sky::Toggle* toggle;
    sky::Slider* slider;
    SoundButtonToggle* binder;
};

// Builds the toggle inactive so that the binder's type and slider are set before it wakes. The
// listener added here is what carries a toggle change to ToggleAction, so without it switching the
// toggle would store nothing.
ToggleRig MakeToggle(Type type) {
    auto* o = SceneObject::Create("SoundToggle");
    o->SetActive(false);
    auto* toggle = o->AddComponent<sky::Toggle>();
    auto* binder = o->AddComponent<SoundButtonToggle>();
    auto* slider = SceneObject::Create("Slider")->AddComponent<sky::Slider>();
    binder->Type = type;
    binder->ValueSlider = slider;
    toggle->onValueChanged.AddListener([binder](bool on) { binder->ToggleAction(on); });
    o->SetActive(true);
    return {toggle, slider, binder};
}

// Runs the same steps for both stored volumes, which differ in key and type tag. Switching the
// toggle raises its change event, the rig's listener passes it to the binder, and the binder
// writes the volume and moves the slider.
TEST_F(SoundTest, ToggleOffStoresZeroAndOnComesBackAtHalf) {
    for (Type type : {Type::Sound, Type::Music}) {
        SCOPED_TRACE(static_cast<int>(type));
        const char* key = type == Type::Music ? "MusicVolume" : "SoundVolume";
        const char* tag = type == Type::Music ? "System.Single" : "System.Double";
        sound().SetValueByType(0.8f, type);
        ToggleRig rig = MakeToggle(type);
        // The slider is put at 0.8 by hand so that its later drop to 0 is a visible change.
        rig.slider->SetValue(0.8f);
        engine.Frame(0.02f); // start: shows the volume
        EXPECT_TRUE(rig.toggle->isOn());

        rig.toggle->SetIsOn(false);
        EXPECT_FLOAT_EQ(sound().GetValueByType(type), 0.0f);
        EXPECT_EQ(Stored(key), std::string(R"({"$content":0.0,"$type":")") + tag + "\"}");
        EXPECT_FLOAT_EQ(rig.slider->value(), 0.0f);

        // Switching on gives the fixed value 0.5; the 0.8 from before is not remembered.
        rig.toggle->SetIsOn(true);
        EXPECT_FLOAT_EQ(sound().GetValueByType(type), 0.5f);
        EXPECT_FLOAT_EQ(rig.slider->value(), 0.5f);
    }
}

TEST_F(SoundTest, ToggleShowsAMuteWithoutStoringIt) {
    ToggleRig rig = MakeToggle(Type::Sound);
    engine.Frame(0.02f);
    ASSERT_TRUE(rig.toggle->isOn());
    sound().SetSoundMuted(true);
    EXPECT_FALSE(rig.toggle->isOn());
    // If showing the mute stored a value the way switching off does, the volume would read 0 here
    // and the unmute below would have nothing to show as on.
    EXPECT_FLOAT_EQ(sound().GetSoundValue(), 1.0f);
    sound().SetSoundMuted(false);
    EXPECT_TRUE(rig.toggle->isOn());
}

TEST_F(SoundTest, SliderShowsItsChannelAndTheScreenReannouncesBothVolumes) {
    sound().SetMusicValue(0.4f);
    auto* o = SceneObject::Create("MusicSlider");
    o->SetActive(false);
    auto* slider = o->AddComponent<sky::Slider>();
    o->AddComponent<SoundSliderController>()->SoundType = Type::Music;
    o->SetActive(true);
    // No frame has run since the activation, so the slider already takes its channel's volume when
    // its object wakes.
    EXPECT_FLOAT_EQ(slider->value(), 0.4f);

    // Both handlers write to one list so that the order is checked too: the sound volume 1 is
    // announced before the music volume 0.4.
    std::vector<float> heard;
    sound().MusicChanged.Add([&](float v) { heard.push_back(v); });
    sound().SoundChanged.Add([&](float v) { heard.push_back(v); });
    SceneObject::Create("Settings")->AddComponent<LocalSoundManager>();
    engine.Frame(0.02f);
    EXPECT_EQ(heard, (std::vector<float>{1.0f, 0.4f}));
}

} // namespace
