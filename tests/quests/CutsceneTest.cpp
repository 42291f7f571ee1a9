// Frames of a cutscene: ended by their steps or their main step, cut short by the time limit; the panel
// and the fade step.

#include "quests/Cutscene.h"
#include "frontend/MenuPanelManager.h"
#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "quests/CutsceneSteps.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Game::GlobalComponent;
using sky::SceneObject;

namespace {

// A step the test ends by hand, writing what happens to it in a shared journal.
class JournalStep : public Cutscene {
public:
    std::vector<std::string>* journal = nullptr;
    void StartScene() override {
        // The base call comes first, so the step is already running when its start is noted.
        Cutscene::StartScene();
        journal->push_back("start " + Name);
    }
    void EndScene(bool isCheck) override {
        // Written before the base call, which may end the frame and start the next one's steps at
        // once. Noted afterwards, "end b" would come behind "start c". A true isCheck marks a step
        // that finished by itself, false one that was stopped.
        journal->push_back((isCheck ? "end " : "stop ") + Name);
        Cutscene::EndScene(isCheck);
    }
};

// Provides a cutscene without frames, a HUD and a cutscene panel that are shown in turn, and
// helpers to build frames from steps. Except for the time limits and the fade, tests end steps by
// hand and need no engine frames, because the manager reacts within the EndScene call.
class CutsceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        sky::Prefs::Use(std::make_unique<sky::MemoryPrefsStore>());
        engine = std::make_unique<sky::Engine>();
        SceneObject* panelsObject = sky::RectTransform::Create("Panels")->sceneObject();
        auto* panels = panelsObject->AddComponent<MenuPanelManager>();
        hud = sky::RectTransform::Create("HUD", panelsObject)->sceneObject();
        panels->FirstOpen = hud;
        cutscenePanel = sky::RectTransform::Create("CutscenePanel", panelsObject)->sceneObject();
        cutscenePanel->AddComponent<sky::Image>();
        // Hidden at the start, so that Play can be seen to open it.
        cutscenePanel->SetActive(false);
        auto* panel = SceneObject::Create("Cutscenes")->AddComponent<CutscenePanel>();
        panel->CutsceneAnimator = cutscenePanel;
        panel->mainAnimator = hud;
        panel->MenuManager = panels;
        manager = SceneObject::Create("Cutscene")->AddComponent<CutsceneManager>();
        // One frame passes so that the panel manager can open its first panel before a cutscene
        // switches panels.
        Frames(1);
    }
    void TearDown() override {
        engine.reset();
        sky::Prefs::Use(nullptr);
    }
    void Frames(int n, float delta = 0.1f) {
        for (int i = 0; i < n; ++i)
            engine->Frame(delta);
    }
    JournalStep* Step(const std::string& name, bool main = false) {
        auto* step = SceneObject::Create(name, manager->sceneObject())->AddComponent<JournalStep>();
        step->Name = name;
        step->IsMainAction = main;
        step->journal = &journal;
        return step;
    }
    // The default limit of 10 s cannot run out in tests that do not advance time.
    void AddFrame(std::vector<Cutscene*> steps, bool endMainAction = false, float time = 10.0f) {
        CutsceneManager::Frame frame;
        frame.Name = "Frame" + std::to_string(manager->Scenes.size());
        for (Cutscene* s : steps)
            frame.Scenes.emplace_back(s);
        frame.EndMainAction = endMainAction;
        frame.Time = time;
        manager->Scenes.push_back(frame);
    }
    void Play() {
        // The two callbacks count separately, so a test can tell a regular end from a forced one
        // and notice an end reported twice.
        manager->Init([this] { ++normal; }, [this] { ++forced; });
    }

    std::unique_ptr<sky::Engine> engine;
    SceneObject* hud = nullptr;
    SceneObject* cutscenePanel = nullptr;
    CutsceneManager* manager = nullptr;
    std::vector<std::string> journal;
    int normal = 0, forced = 0;
};

TEST_F(CutsceneTest, AFrameEndsWhenAllItsStepsHaveStoppedAndTheLastEndsTheCutscene) {
    JournalStep* a = Step("a");
    JournalStep* b = Step("b");
    JournalStep* c = Step("c");
    AddFrame({a, b});
    AddFrame({c});
    Play();
    EXPECT_TRUE(manager->Inited());
    EXPECT_TRUE(cutscenePanel->activeSelf());
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_EQ(a->mainManager.Get(), manager);
    EXPECT_EQ(manager->timer, 10.0f);

    a->EndScene(true);
    EXPECT_EQ(manager->CurrentIndex(), 0); // b still plays
    b->EndScene(true);
    // The last step to stop starts the next frame inside the same call.
    EXPECT_EQ(manager->CurrentIndex(), 1);
    EXPECT_TRUE(c->IsPlaying);
    EXPECT_EQ(normal, 0);

    c->EndScene(true);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"start a", "start b", "end a", "end b", "start c", "end c"}));
    EXPECT_EQ(normal, 1);
    EXPECT_EQ(forced, 0);
    EXPECT_FALSE(manager->Inited());
    // The index is not reset at the end but by the next Init, so Inited, not the index, tells
    // whether a cutscene is running.
    EXPECT_EQ(manager->CurrentIndex(), 1); // stays at the last frame
    EXPECT_FALSE(cutscenePanel->activeSelf());
    EXPECT_TRUE(hud->activeSelf());

    // Played again from its first frame.
    Play();
    EXPECT_EQ(manager->CurrentIndex(), 0);
    EXPECT_TRUE(a->IsPlaying && b->IsPlaying);
}

TEST_F(CutsceneTest, TheMainStepEndsItsFrameOnlyWhenTheFrameSaysSo) {
    JournalStep* walk = Step("walk", true);
    JournalStep* camera = Step("camera");
    JournalStep* fade = Step("fade", true);
    JournalStep* hold = Step("hold");
    AddFrame({walk, camera}, true);
    AddFrame({fade, hold}, false);
    Play();

    walk->EndScene(true);
    EXPECT_EQ(manager->CurrentIndex(), 1);
    EXPECT_FALSE(camera->IsPlaying); // stopped without a check
    // Entries 0 to 2 are the two starts and "end walk", so entry 3 is the first thing that follows
    // from ending the main step.
    EXPECT_EQ(journal[3], "stop camera");

    fade->EndScene(true); // a main step, but this frame waits for every step
    EXPECT_EQ(manager->CurrentIndex(), 1);
    EXPECT_TRUE(manager->Inited());
    hold->EndScene(true);
    EXPECT_FALSE(manager->Inited());
    EXPECT_EQ(normal, 1);
}

TEST_F(CutsceneTest, AFrameWithoutStepsEndsOnItsFirstCheck) {
    JournalStep* a = Step("a");
    JournalStep* b = Step("b");
    AddFrame({a});
    AddFrame({});
    AddFrame({b});
    Play();
    a->EndScene(true);
    EXPECT_EQ(manager->CurrentIndex(), 1);
    // Frames are checked when a step ends, and this one has none, so it would wait for its time
    // limit. A check without a step moves it on.
    manager->CheckFrame(nullptr);
    EXPECT_EQ(manager->CurrentIndex(), 2);
    EXPECT_TRUE(b->IsPlaying);
}

TEST_F(CutsceneTest, TheTimeLimitOfAFrameStopsTheWholeCutsceneWithTheForcedEndOnly) {
    JournalStep* a = Step("a");
    JournalStep* b = Step("b");
    JournalStep* c = Step("c");
    AddFrame({a}, false, 1.0f);
    AddFrame({b, c}, false, 0.5f);
    Play();
    Frames(8); // 0.8 s of the first frame's second
    // Ends the first frame with 0.2 s to spare, which must not be added to the next limit.
    a->EndScene(true);
    EXPECT_EQ(manager->CurrentIndex(), 1);
    EXPECT_FLOAT_EQ(manager->timer, 0.5f); // each frame has its own limit
    // 0.4 s of the 0.5, so the cutscene still runs.
    Frames(4);
    EXPECT_TRUE(manager->Inited());
    // Two frames instead of one, so that the limit is clearly passed whatever the rounding of 0.1
    // does.
    Frames(2);
    EXPECT_FALSE(manager->Inited());
    EXPECT_EQ(forced, 1);
    EXPECT_EQ(normal, 0);
    EXPECT_FALSE(b->IsPlaying || c->IsPlaying);
    // Steps are stopped in the order of the frame, so c comes after b.
    EXPECT_EQ(journal.back(), "stop c");
    EXPECT_TRUE(hud->activeSelf());
    // Two more seconds, well past any limit, must not report the forced end again.
    Frames(20);
    EXPECT_EQ(forced, 1);
}

TEST_F(CutsceneTest, TheFadeColoursThePanelUntilItsTimeIsOut) {
    auto* fade = SceneObject::Create("Fade", manager->sceneObject())->AddComponent<AnimatePanel>();
    fade->StartColor = sky::Color(0, 0, 0, 0);
    fade->EndColor = sky::Color(0, 0, 0, 1);
    fade->TimeOut = 0.25f;
    fade->Speed = 2.0f;
    fade->IsMainAction = true;
    AddFrame({fade});
    Play();
    auto* image = cutscenePanel->GetComponent<sky::Image>();
    // The test never assigns the image; the step takes it from the cutscene panel when it starts.
    EXPECT_EQ(fade->img.Get(), image);

    // Each frame: timer += dt, then the colour moves by clamp(dt × timer × speed) of what is left.
    float alpha = 0.0f, timer = 0.0f;
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        timer += 0.1f;
        // The first frame moves by 0.1 × 0.1 × 2 = 0.02. The second moves by 0.04 of the remaining
        // 0.98, giving 0.0592: the fade speeds up as the timer grows.
        alpha += (1.0f - alpha) * (0.1f * timer * 2.0f);
        EXPECT_NEAR(image->color.a, alpha, 1e-5f) << i;
    }
    // The timer stands at 0.3, past the time-out of 0.25, yet the step still plays: it ends on the
    // frame after the one that crosses the limit.
    EXPECT_TRUE(manager->Inited());
    Frames(1); // past its time-out: it ends, and the frame's own colour step still runs
    EXPECT_FALSE(fade->IsPlaying);
    EXPECT_EQ(normal, 1);
    timer += 0.1f;
    alpha += (1.0f - alpha) * (0.1f * timer * 2.0f);
    EXPECT_NEAR(image->color.a, alpha, 1e-5f);
}

} // namespace
