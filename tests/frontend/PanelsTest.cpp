/*
 * Drives a menu panel manager and the back-key buttons in the scene of the shared fixture. The
 * panel tests build one inactive object holding the manager, its sound source and three panels,
 * then activate it, so the first panel opens with everything in place. They call OpenPanel or
 * SwitchPanel and compare active flags, the animator's flag and a running count of plays of the
 * "Open" clip. The back-button tests count clicks through listeners while buttons are hidden and
 * shown to change which one answers the key.
 */
#include "FrontendFixture.h"

#include "frontend/BackButton.h"
#include "frontend/MenuPanelManager.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/PanelAnimation.h"
#include "platform/ui/Selectable.h"

using sky::SceneObject;

namespace {

class PanelsTest : public FrontendTest {
protected:
    void SetUp() override {
        FrontendTest::SetUp();
        auto* object = SceneObject::Create("Panels", canvasObject);
        // Stays inactive until the clip and FirstOpen are assigned; activating it earlier would
        // wake the manager without a first panel.
        object->SetActive(false);
        manager = object->AddComponent<MenuPanelManager>();
        sound = object->AddComponent<sky::AudioSource>();
        sound->playOnAwake = false;
        sound->clip = sky::AudioClip::Create("Open", 0.2f);
        home = Animated("Home");
        shop = Animated("Shop");
        plain = SceneObject::Create("Plain", object); // no animator: opened and closed by activity alone
        plain->SetActive(false);
        manager->FirstOpen = home;
        object->SetActive(true);
        Frames();
    }
    SceneObject* Animated(const std::string& name) {
        auto* panel = SceneObject::Create(name, manager->sceneObject());
        panel->SetActive(false);
        sky::PanelAnimation::AddTo(panel);
        return panel;
    }
    static bool Open(SceneObject* panel) {
        return panel->GetComponent<sky::Animator>()->GetBool(MenuPanelManager::AnimKey);
    }
    void ExpectOnlyActive(SceneObject* panel) {
        for (auto* p : {home, shop, plain})
            EXPECT_EQ(p->activeSelf(), p == panel) << p->name();
        EXPECT_EQ(manager->GetCurrentPanel(), panel);
    }

    MenuPanelManager* manager = nullptr;
    sky::AudioSource* sound = nullptr;
    SceneObject *home = nullptr, *shop = nullptr, *plain = nullptr;
};

TEST_F(PanelsTest, OpensOnePanelAtATimeWithItsSoundAndIgnoresTheOpenOne) {
    ExpectOnlyActive(home);
    EXPECT_TRUE(Open(home));
    // This play comes from the first panel opening during set-up, so every later count in these
    // tests starts from 1.
    EXPECT_EQ(Plays("Open"), 1);

    manager->OpenPanel(shop);
    ExpectOnlyActive(shop);
    EXPECT_TRUE(Open(shop));
    EXPECT_EQ(Plays("Open"), 2);

    manager->OpenPanel(shop);
    ExpectOnlyActive(shop);
    EXPECT_EQ(Plays("Open"), 2) << "the open panel again: no sound";

    manager->OpenPanel(plain);
    ExpectOnlyActive(plain);
    // The count stands at 3 here (home, shop, plain). The fourth opening still swaps the panels
    // but adds no play.
    sound->SetEnabled(false);
    manager->OpenPanel(home);
    ExpectOnlyActive(home);
    EXPECT_EQ(Plays("Open"), 3) << "a disabled source stays silent";
}

TEST_F(PanelsTest, SwitchGoesToAPanelAndBackHomeWithoutEverOpeningThem) {
    manager->SwitchPanel(shop);
    ExpectOnlyActive(shop);
    EXPECT_FALSE(Open(shop));
    // Switching to the panel that is already current returns to FirstOpen. The plays add up to 1
    // from set-up plus 2 switches.
    manager->SwitchPanel(shop);
    ExpectOnlyActive(home);
    EXPECT_FALSE(Open(home)) << "home is reactivated closed";
    EXPECT_EQ(Plays("Open"), 3);

    // Unlike OpenPanel, a switch to the current panel is not ignored: home resolves to home again
    // and the sound plays a fourth time.
    manager->SwitchPanel(home);
    ExpectOnlyActive(home);
    EXPECT_EQ(Plays("Open"), 4);
}

TEST_F(PanelsTest, PanelsOpenFromButtonBindings) {
    auto* button = SceneObject::Create("Button", canvasObject)->AddComponent<sky::Button>();
    // The method is looked up by its name and the argument travels as a std::any holding a Ref,
    // not a raw pointer.
    button->onClick.Bind(manager->sceneObject(), "OpenPanel", std::any(sky::Ref<SceneObject>(shop)));
    button->Press();
    ExpectOnlyActive(shop);
}

class BackButtonTest : public FrontendTest {
protected:
    sky::Button* Back(const std::string& name, int& clicks) {
        auto* o = SceneObject::Create(name, canvasObject);
        auto* button = o->AddComponent<sky::Button>();
        // The counter is captured by reference, so it has to outlive every press of the button.
        button->onClick.AddListener([&clicks] { ++clicks; });
        o->AddComponent<BackButton>();
        return button;
    }
};

TEST_F(BackButtonTest, BackKeyClicksOnlyTheLatestShownButton) {
    int first = 0, second = 0;
    auto* a = Back("First", first);
    auto* b = Back("Second", second);
    PressKey(sky::KeyCode::Escape);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    b->sceneObject()->SetActive(false);
    PressKey(sky::KeyCode::Escape);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);

    // Showing the second button again makes it the latest; hiding and showing the first one then
    // moves that one in front of it.
    b->sceneObject()->SetActive(true);
    a->sceneObject()->SetActive(false);
    a->sceneObject()->SetActive(true); // shown again: now the latest
    PressKey(sky::KeyCode::Escape);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1);
    Frames(3);
    EXPECT_EQ(first + second, 3) << "a held key clicks once";
}

TEST_F(BackButtonTest, AClickThatHidesItsButtonDoesNotPassThePressOn) {
    int hider = 0, behind = 0;
    auto* front = Back("Front", hider); // updates before the other one
    Back("Behind", behind);
    // Hiding and showing makes this button the latest while it keeps its earlier place in the
    // update order. When its click hides it, the other becomes the latest before its own update in
    // the same frame, with the key still down.
    front->sceneObject()->SetActive(false);
    front->sceneObject()->SetActive(true);
    front->onClick.AddListener([front] { front->sceneObject()->SetActive(false); });
    PressKey(sky::KeyCode::Escape);
    EXPECT_EQ(hider, 1);
    EXPECT_EQ(behind, 0);
    PressKey(sky::KeyCode::Escape);
    EXPECT_EQ(behind, 1);
}

} // namespace
