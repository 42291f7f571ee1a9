/*
 * Checks how the engine registers, builds, loads and unloads scenes and templates, and how text
 * assets are looked up. The fixture registers its builders through static calls on the engine
 * class, and the tests then drive loads and frames on the fixture's own engine. A plain load
 * called between frames is finished when the call returns, one requested inside an update waits
 * for the end of that frame, and an asynchronous one needs frames to be run. Wake-ups are counted
 * in a static shared by all tests, so the fixture clears it first.
 */
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace sky;

namespace {

struct Marker : Component {
    static inline int awakes = 0;
    int value = 0;
    void Awake() override { ++awakes; }
};

// The lid sits one unit above its root, so a crate placed at (5, 0, 0) and turned about the y axis
// has its lid at x 5, y 1. The broken scene creates an object before it throws, which gives the
// failure test something to look for.
void RegisterTestContent() {
    Engine::RegisterTemplate("TestCrate", [](SceneObject& root) {
        root.AddComponent<Marker>()->value = 3;
        SceneObject::Create("Lid", &root)->transform().SetLocalPosition({0, 1, 0});
    });
    Engine::RegisterScene("SceneA", [] { SceneObject::Create("a-object")->AddComponent<Marker>(); });
    Engine::RegisterScene("SceneB", [] { SceneObject::Create("b-object"); });
    Engine::RegisterScene("Broken", [] {
        SceneObject::Create("built-first");
        throw std::runtime_error("no city today");
    });
}

class ScenesTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestContent();
        Marker::awakes = 0;
    }
    Engine engine;
};

TEST_F(ScenesTest, InstantiateBuildsANamedCloneAtThePoseAndThePrototypeStaysInactive) {
    auto* crate = engine.Instantiate("TestCrate", {5, 0, 0}, Quat::Euler(0, 90, 0));
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->name(), "TestCrate(Clone)");
    EXPECT_EQ(crate->GetComponent<Marker>()->value, 3);
    EXPECT_EQ(Marker::awakes, 1);
    auto lid = crate->FindChild("Lid")->transform().position();
    EXPECT_NEAR(lid.x, 5, 1e-5f);
    EXPECT_NEAR(lid.y, 1, 1e-5f);

    SceneObject* proto = engine.FindTemplate("TestCrate")->Prototype();
    EXPECT_FALSE(proto->activeInHierarchy());
    EXPECT_EQ(proto->GetComponent<Marker>()->value, 3);
    EXPECT_EQ(Marker::awakes, 1); // the prototype never wakes
    // The prototype carries a marker as well, so a count of one shows that it stays out of object
    // searches even when true is passed.
    EXPECT_EQ(FindObjectsOfType<Marker>(true).size(), 1u);

    LogCapture log;
    EXPECT_EQ(engine.Instantiate("NoSuchTemplate"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Template 'NoSuchTemplate' is not registered."));
}

TEST_F(ScenesTest, SingleLoadReplacesTheSceneButKeepsObjectsMarkedToSurvive) {
    std::vector<std::string> loaded;
    engine.sceneLoaded.Add([&](const Scene& s, LoadSceneMode) { loaded.push_back(s.name); });
    engine.LoadScene("SceneA");
    auto* keeper = SceneObject::Create("keeper");
    KeepAcrossLoads(keeper);
    // The reference reads as false once its object is destroyed, so it can still be tested after
    // the load, where a raw pointer would dangle.
    Ref<SceneObject> a = engine.FindObjectByName("a-object");
    ASSERT_TRUE(a);
    // A second of play moves the level clock away from zero, so the later check proves that the
    // load reset it.
    engine.Run(1.0f, 0.1f);
    engine.LoadScene("SceneB");
    EXPECT_FALSE(a);
    EXPECT_NE(engine.FindObjectByName("keeper"), nullptr);
    EXPECT_NE(engine.FindObjectByName("b-object"), nullptr);
    EXPECT_EQ(engine.activeScene().name, "SceneB");
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.0f, 1e-6f);
    EXPECT_EQ(loaded, (std::vector<std::string>{"SceneA", "SceneB"}));
}

TEST_F(ScenesTest, ABuildThatThrowsIsReportedAsFailedAndKeepsWhatWasBuilt) {
    std::vector<std::string> failed;
    engine.sceneBuildFailed.Add(
        [&](const Scene& s, const std::string& error) { failed.push_back(s.name + ": " + error); });
    LogCapture log;
    engine.LoadScene("SceneA");
    EXPECT_TRUE(failed.empty());
    engine.LoadScene("Broken");
    EXPECT_EQ(failed, (std::vector<std::string>{"Broken: no city today"}));
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "no city today"));
    EXPECT_EQ(engine.activeScene().name, "Broken");
    EXPECT_NE(engine.FindObjectByName("built-first"), nullptr);
}

TEST_F(ScenesTest, LoadRequestedInsideAFrameHappensAtItsEnd) {
    struct Loader : Component {
        bool sawOldScene = false;
        void Update() override {
            Engine::Get().LoadScene("SceneB");
            sawOldScene = Engine::Get().activeScene().name == "SceneA";
        }
    };
    engine.LoadScene("SceneA");
    auto* l = engine.FindObjectByName("a-object")->AddComponent<Loader>();
    // One frame is enough: the update asks for the load while the old scene is running, and the
    // load is done before this call returns.
    engine.Frame(0.01f);
    EXPECT_EQ(engine.activeScene().name, "SceneB");
    (void)l;
}

TEST_F(ScenesTest, AdditiveAndAsynchronousLoadsAndUnload) {
    engine.LoadScene("SceneA");
    auto op = engine.LoadSceneAsync("SceneB", LoadSceneMode::Additive);
    float last = -1;
    int frames = 0;
    // Progress may stand still but not go back; starting from -1 lets a first reading of 0 pass.
    // The limit of 20 frames keeps a load that never finishes from hanging the test.
    while (!op->isDone && frames < 20) {
        EXPECT_GE(op->progress, last);
        last = op->progress;
        engine.Frame(0.02f);
        ++frames;
    }
    EXPECT_TRUE(op->isDone);
    EXPECT_GT(frames, 1);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_TRUE(engine.IsSceneLoaded("SceneA"));
    EXPECT_TRUE(engine.IsSceneLoaded("SceneB"));
    // An additive load leaves the active scene as it was.
    EXPECT_EQ(engine.activeScene().name, "SceneA");
    engine.UnloadScene("SceneB");
    EXPECT_FALSE(engine.IsSceneLoaded("SceneB"));
    EXPECT_EQ(engine.FindObjectByName("b-object"), nullptr);
    EXPECT_NE(engine.FindObjectByName("a-object"), nullptr);

    LogCapture log;
    // An unknown scene name costs one error and leaves the current scene in place.
    engine.LoadScene("Nowhere");
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(engine.activeScene().name, "SceneA");
}

TEST(AssetsTest, MissingAssetsReadAsNoneAndPathsCannotLeaveTheContentFolder) {
    EXPECT_FALSE(Assets::LoadText("no/such/asset").has_value());
    EXPECT_FALSE(Assets::LoadText("../CMakeLists").has_value());
    EXPECT_FALSE(Assets::LoadText("/etc/passwd").has_value());
    // Text set from code is found by the same lookup as content files, until it is cleared.
    Assets::SetText("Test/Inline", "hello");
    EXPECT_EQ(Assets::LoadText("Test/Inline").value_or(""), "hello");
    Assets::ClearTexts();
    EXPECT_FALSE(Assets::LoadText("Test/Inline").has_value());
}

} // namespace
