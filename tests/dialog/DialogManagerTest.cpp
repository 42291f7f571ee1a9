/*
 * Plays dialogs through the manager and checks typing, taps, queueing, the paused clock and the
 * panels shown. The fixture builds a small menu with a game panel and a dialog panel, wires the
 * manager to it, and takes one step so that the first panel is open. Starting a dialog stops game
 * time and swaps the panels; typing then advances by one character per step, and a tap either
 * completes the text or moves on. When the last queued dialog ends, the game panel and the earlier
 * time scale come back.
 */
#include "ads/AdsFixture.h"

#include "frontend/MenuPanelManager.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "quests/DialogManager.h"

#include <stdexcept>

namespace {

using Game::DialogSystem::Dialog;
using Game::DialogSystem::DialogManager;

class DialogManagerTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        sky::Ads::settings().watchTime = 0.0f; // interstitials close at once
        auto* canvas = sky::SceneObject::Create("Canvas");
        auto* panelsObject = sky::SceneObject::Create("Panels", canvas);
        // Kept inactive until its first panel is set, so the panel manager does not wake half
        // wired.
        panelsObject->SetActive(false);
        panels = panelsObject->AddComponent<MenuPanelManager>();
        gamePanel = sky::SceneObject::Create("GamePanel", panelsObject);
        dialogPanel = sky::SceneObject::Create("DialogPanel", panelsObject);
        dialogPanel->SetActive(false);
        panels->FirstOpen = gamePanel;
        panelsObject->SetActive(true);

        auto* o = sky::SceneObject::Create("DialogManager");
        dialogs = o->AddComponent<DialogManager>();
        dialogs->MenuManager = panels;
        dialogs->DialogPanel = dialogPanel;
        dialogs->DialogText = sky::SceneObject::Create("DialogText", dialogPanel)->AddComponent<sky::Text>();
        dialogs->ActorText = sky::SceneObject::Create("ActorText", dialogPanel)->AddComponent<sky::Text>();
        MakeController();
        Step(); // the panel manager opens its first panel
    }

    static Dialog Make(const std::string& name, std::vector<std::pair<std::string, std::string>> replicas) {
        Dialog d;
        d.DialogName = name;
        for (auto& [actor, text] : replicas)
            d.Replics.push_back({actor, text});
        return d;
    }
    const std::string& Shown() const { return dialogs->DialogText->text; }
    // Taps, a frame apart, until the dialog on show has ended.
    void TapThrough() {
        // Copied, not referenced: when a queued dialog takes over, the current one changes, and
        // that change is what ends the loop.
        const std::string name = dialogs->currentDialog.DialogName;
        // A reply needs up to two taps, one to complete its text and one to leave it. The limit of
        // 20 stops a dialog that never ends from hanging the test.
        for (int i = 0; i < 20 && dialogs->IsShowing() && dialogs->currentDialog.DialogName == name; ++i) {
            dialogs->Continue();
            Step();
        }
    }

    MenuPanelManager* panels = nullptr;
    sky::SceneObject* gamePanel = nullptr;
    sky::SceneObject* dialogPanel = nullptr;
    DialogManager* dialogs = nullptr;
};

TEST_F(DialogManagerTest, TypesOneLetterPerFrameWhileTimeStandsStillAndTapsCompleteThenAdvance) {
    const std::string forty = "The docks are crawling with armed guards";
    ASSERT_EQ(forty.size(), 40u);
    dialogs->StartDialog(Make("Docks", {{"Mara", forty}, {"Hero", "On my way."}}));
    EXPECT_EQ(sky::Time::timeScale(), 0.0f);
    EXPECT_TRUE(dialogPanel->activeSelf());
    EXPECT_FALSE(gamePanel->activeSelf());
    EXPECT_EQ(dialogs->ActorText->text, "Mara");

    // One character per step: 39 steps leave the last letter out, and the reply counts as finished
    // only when the fortieth is shown.
    Step(39);
    EXPECT_EQ(Shown(), forty.substr(0, 39));
    EXPECT_FALSE(dialogs->replicaFinished);
    Step();
    EXPECT_EQ(Shown(), forty);
    EXPECT_TRUE(dialogs->replicaFinished);

    dialogs->Continue(); // fully shown: on to the next replica
    Step();
    EXPECT_EQ(dialogs->ActorText->text, "Hero");
    // The step that brought in the new reply typed nothing yet, so three more show three
    // characters, the space included.
    Step(3);
    EXPECT_EQ(Shown(), "On ");
    dialogs->Continue(); // mid-typing: the rest at once
    Step();
    EXPECT_EQ(Shown(), "On my way.");
    EXPECT_EQ(sky::Time::timeScale(), 0.0f);
    dialogs->Continue();
    Step();
    EXPECT_FALSE(dialogs->IsShowing());
    EXPECT_TRUE(gamePanel->activeSelf());
    EXPECT_FALSE(dialogPanel->activeSelf());
    EXPECT_EQ(sky::Time::timeScale(), 1.0f);
}

TEST_F(DialogManagerTest, QueuedDialogsRunInTurnOncePerNameAndTheTimeScaleFoundReturns) {
    sky::Time::SetTimeScale(0.5f);
    dialogs->StartDialog(Make("First", {{"A", "Hi"}}));
    dialogs->StartDialog(Make("First", {{"A", "Hi again"}})); // same name while it shows: dropped
    dialogs->StartDialog(Make("Second", {{"B", "Yo"}}));
    // The dialog on show stays in the stash until it ends, so the count is First plus Second; the
    // repeated name added nothing.
    EXPECT_EQ(dialogs->dialogsStash.size(), 2u);

    TapThrough();
    ASSERT_TRUE(dialogs->IsShowing());
    EXPECT_EQ(dialogs->currentDialog.DialogName, "Second");
    EXPECT_EQ(dialogs->ActorText->text, "B");
    // Time stays stopped from one queued dialog to the next. The scale to restore is the 0.5 found
    // before the first, not the 0 in force when the second begins.
    EXPECT_EQ(sky::Time::timeScale(), 0.0f);
    TapThrough();
    EXPECT_FALSE(dialogs->IsShowing());
    EXPECT_EQ(sky::Time::timeScale(), 0.5f); // what it was before the first dialog, not 1
    EXPECT_TRUE(gamePanel->activeSelf());
}

TEST_F(DialogManagerTest, EachDialogEndAsksForAnInterstitial) {
    Step(4); // loaded
    dialogs->StartDialog(Make("First", {{"A", "Hi"}}));
    TapThrough();
    EXPECT_EQ(sky::Ads::showCount(sky::AdFormat::Interstitial), 1);
    StepSeconds(15.0f); // reloaded and past the pacing
    dialogs->StartDialog(Make("Second", {{"B", "Yo"}}));
    TapThrough();
    EXPECT_EQ(sky::Ads::showCount(sky::AdFormat::Interstitial), 2);
}

TEST_F(DialogManagerTest, EmptyDialogsAndRepliesNeverHoldTheGame) {
    sky::LogCapture log;
    dialogs->StartDialog(Make("Nothing", {}));
    // A dialog without replies is turned away with a warning, before it can pause the game.
    EXPECT_FALSE(dialogs->IsShowing());
    EXPECT_EQ(sky::Time::timeScale(), 1.0f);
    EXPECT_TRUE(log.Contains(sky::LogLevel::Warning, "Dialog Nothing has no replicas."));

    dialogs->StartDialog(Make("Pause", {{"A", ""}, {"B", "ok"}}));
    // An empty reply still takes one step to count as finished, and then waits for a tap like the
    // others.
    Step();
    EXPECT_TRUE(dialogs->replicaFinished); // nothing to type
    dialogs->Continue();
    // One step switches to the next reply and two type its two letters.
    Step(3);
    EXPECT_EQ(Shown(), "ok");
    TapThrough();
    EXPECT_FALSE(dialogs->IsShowing());
    EXPECT_EQ(sky::Time::timeScale(), 1.0f);
}

TEST_F(DialogManagerTest, DialogFromJsonTypesWholeCharacters) {
    dialogs->StartDialog(std::string(
        R"({"DialogName":"Cafe","SaveDialog":false,"Replics":[{"Actor":"José","Replica":"¡Olé!"}]})"));
    ASSERT_TRUE(dialogs->IsShowing());
    EXPECT_EQ(dialogs->ActorText->text, "José");
    Step();
    // The first character takes two bytes in UTF-8, so typing by bytes would show half of it here.
    // Three more steps add three characters, the last of them accented and again two bytes long.
    EXPECT_EQ(Shown(), "¡");
    Step(3);
    EXPECT_EQ(Shown(), "¡Olé");

    sky::LogCapture log;
    dialogs->StartDialog(std::string("{not json"));
    EXPECT_EQ(log.Count(sky::LogLevel::Error), 1);
    // Text that cannot be parsed queues nothing; the one entry is the dialog still on show.
    EXPECT_EQ(dialogs->dialogsStash.size(), 1u);
}

TEST_F(DialogManagerTest, InstanceNeedsAManager) {
    EXPECT_EQ(&DialogManager::Instance(), dialogs);
    sky::Destroy(dialogs->sceneObject());
    // The step lets the destruction take effect, after which the lookup has no manager to return
    // and throws.
    Step();
    try {
        DialogManager::Instance();
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "DialogController is not initialized");
    }
}

} // namespace
