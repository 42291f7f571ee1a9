/*
 * Checks camera configurations from their built-in tables through to blending, typed access, the
 * text format and recovery from bad text. A test puts a text into Assets under "Config/" plus the
 * class name, adds the component, which loads at once, and then reads the result. Reads that name
 * a mode look in that mode's table, while reads with a key alone see the values in use, which
 * Update moves towards the current mode. A write to a table therefore shows in the values in use
 * only after an Update. The texts are shared state, so the fixture sets them before and clears
 * them after a test.
 */
#include "camera/Config.h"
#include "camera/CarConfig.h"
#include "camera/ThirdPersonConfig.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

using namespace sky;

namespace {

// A configuration holding every kind of parameter, for the text format.
class AllKindsConfig : public Config {
public:
    // Forms the asset key "Config/AllKindsConfig", under which Make stores the text for this
    // class.
    std::string ClassName() const override { return "AllKindsConfig"; }
    // Fills the table first and applies transitions and text afterwards, so that a text has
    // defaults to override.
    void LoadDefault() override {
        // Both modes get the same six parameters, so a write to "Default" can be checked against
        // an untouched "Other".
        for (const char* name : {"Default", "Other"}) {
            ParamMap& p = AddDefaultMode(name);
            p.Set("Flag", std::make_unique<BoolParam>(true));
            p.Set("Speed", std::make_unique<RangeParam>(0.03f, 0.001f, 1.0f));
            p.Set("Offset", std::make_unique<Vector3Param>(Vector3(1.5f, -2.0f, 0.1f)));
            p.Set("Zone", std::make_unique<Vector2Param>(Vector2(0.25f, 4.0f)));
            // The quote needs escaping and the ü is not ASCII, so the round-trip test covers both.
            p.Set("Label", std::make_unique<StringParam>("quote \" and ü"));
            // The first argument is an index into the options: 1 selects "high".
            p.Set("Pick", std::make_unique<SelectionParam>(1, std::vector<std::string>{"low", "high"}));
        }
        ApplyDefaultTransitionsAndText();
        Config::LoadDefault();
    }
    // Loading here makes the component readable as soon as AddComponent returns, which the tests
    // rely on.
    void Awake() override { LoadDefault(); }
};

// Gives each test its own engine and a known set of configuration texts.
class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Code defaults only, whatever the authored texts hold.
        for (const char* name : {"ThirdPersonConfig", "ThirdPersonConfigBIG", "CarConfig", "AllKindsConfig"})
            Assets::SetText(std::string("Config/") + name, "");
    }
    // The texts are reached through static calls and outlive the fixture, so without this one
    // test's text would reach the next.
    void TearDown() override { Assets::ClearTexts(); }

    // Stores the text under the key of T, then creates the component. The order matters: the load
    // happens inside AddComponent, so a text set later would have no effect on it.
    template <class T> T* Make(const std::string& text = "") {
        // Exists only to ask for the class name; the configuration under test is the one created
        // on the scene object below.
        T probe;
        Assets::SetText("Config/" + probe.ClassName(), text);
        return SceneObject::Create("config")->AddComponent<T>();
    }

    // As a member it is built before SetUp and destroyed after TearDown, so it spans the whole
    // life of what a test creates.
    Engine engine;
};

// One expected Range parameter: its key, its value and the two limits stored with it.
struct RangeRow {
    const char* key;
    float value, min, max;
};

// Compares value and both limits with EXPECT checks, so one wrong number does not hide the others;
// the trace names the mode and key, for example "Aim/FOV".
void ExpectRange(const Config& c, const std::string& mode, const RangeRow& row) {
    SCOPED_TRACE(mode + "/" + row.key);
    EXPECT_FLOAT_EQ(c.GetFloat(mode, row.key), row.value);
    EXPECT_FLOAT_EQ(c.GetFloatMin(mode, row.key), row.min);
    EXPECT_FLOAT_EQ(c.GetFloatMax(mode, row.key), row.max);
}

// Keeps the iteration order of Params, so comparing the result with a list also checks the order
// of the modes.
std::vector<std::string> ModeNames(const Config& c) {
    std::vector<std::string> names;
    for (auto& [name, params] : c.Params)
        names.push_back(name);
    return names;
}

// Lists the keys in table order. The mode must exist, because the result of Find is dereferenced
// unchecked.
std::vector<std::string> Keys(const Config& c, const std::string& mode) {
    std::vector<std::string> keys;
    for (auto& [key, param] : *c.Params.Find(mode))
        keys.push_back(key);
    return keys;
}

// Checks the whole default table of a third-person class. It adds the component directly and leans
// on SetUp having replaced the texts, so only code defaults are seen.
template <class T> void ExpectThirdPersonTable() {
    auto* c = SceneObject::Create("config")->AddComponent<T>();
    const std::vector<std::string> modes{
        "Default",   "Crouch",  "Aim",        "Sprint",   "Ragdoll",        "MeleeAim",
        "WallClimb", "BigFoot", "MechSpider", "SuperFly", "SuperFlySprint", "SuperFlyNearWalls"};
    const std::vector<std::string> keys{
        "FOV",           "Distance",     "RotationSpeedX", "RotationSpeedY", "RotationYMax",
        "RotationYMin",  "TargetOffset", "FollowCoef",     "Spring",         "DefaultYRotation",
        "AutoYRotation", "DeadZone",     "Orthographic"};
    // Must be an ASSERT: the loop below dereferences lookups by mode name, which a missing mode
    // would turn into a null access. It leaves only this function, so the caller's check of the
    // second class still runs.
    ASSERT_EQ(ModeNames(*c), modes);
    EXPECT_EQ(c->GetCurrentMode(), "Default");
    for (auto& mode : modes) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(Keys(*c, mode), keys);
        EXPECT_FLOAT_EQ(*c->Transitions.Find(mode), 0.25f);
        // These three flags hold the only differences between the modes: a narrower FOV when
        // aiming, a FollowCoef of 1 for four modes, and a tighter vertical range near walls.
        bool aim = mode == "Aim" || mode == "MeleeAim";
        bool follows = mode == "Default" || mode == "Crouch" || mode == "Sprint" || mode == "Ragdoll";
        bool nearWalls = mode == "SuperFlyNearWalls";
        ExpectRange(*c, mode, {"FOV", aim ? 40.0f : 60.0f, 20, 100});
        ExpectRange(*c, mode, {"Distance", 2, 0, 10});
        ExpectRange(*c, mode, {"RotationSpeedX", 8, 0, 10});
        ExpectRange(*c, mode, {"RotationSpeedY", 5, 0, 10});
        // Near walls the limits are 50 and -50 instead of 80 and -80, while the allowed span of
        // each parameter stays the same.
        ExpectRange(*c, mode, {"RotationYMax", nearWalls ? 50.0f : 80.0f, 0, 80});
        ExpectRange(*c, mode, {"RotationYMin", nearWalls ? -50.0f : -80.0f, -80, 0});
        ExpectRange(*c, mode, {"FollowCoef", follows ? 1.0f : 0.0f, 0, 10});
        ExpectRange(*c, mode, {"Spring", 0, 0, 1});
        ExpectRange(*c, mode, {"DefaultYRotation", 0, -80, 80});
        ExpectRange(*c, mode, {"AutoYRotation", 0, 0, 1});
        EXPECT_EQ(c->GetVector3(mode, "TargetOffset"), Vector3(0.0f));
        EXPECT_EQ(c->GetVector2(mode, "DeadZone"), Vector2(0.0f));
        // The kind is checked on its own because a false from GetBool proves little: reading from
        // a missing mode gives false too.
        EXPECT_EQ(c->Params.Find(mode)->Find("Orthographic")->get()->Type(), ConfigValue::Bool);
        EXPECT_FALSE(c->GetBool(mode, "Orthographic"));
    }
}

} // namespace

// Both classes are held to one table, so a change to the defaults of either alone fails here.
TEST_F(ConfigTest, ThirdPersonTablesHoldTheirModesKeysValuesAndLimitsInOrder) {
    ExpectThirdPersonTable<ThirdPersonConfigBIG>();
    ExpectThirdPersonTable<ThirdPersonConfig>();
}

// Runs the same rows against each of the four modes, so a default that differs in a single vehicle
// mode is caught.
TEST_F(ConfigTest, CarTableHoldsFourIdenticalModes) {
    auto* c = Make<CarConfig>();
    const std::vector<std::string> keys{"FOV",
                                        "Distance",
                                        "RotationSpeedX",
                                        "RotationSpeedY",
                                        "RotationYMax",
                                        "RotationYMin",
                                        "TargetOffset",
                                        "FollowCoef",
                                        "Spring",
                                        "DefaultYRotation",
                                        "AutoYRotation",
                                        "DeadZone",
                                        "WhenRotateSpeed",
                                        "SpeedRollback",
                                        "AutoResetTimeout",
                                        "AutoTurnMinSpeed",
                                        "AutoTurnMaxSpeed",
                                        "AutoTurnAcceleration",
                                        "AutoReset",
                                        "Orthographic"};
    // Only the Range parameters are listed; the two booleans are checked separately in the loop,
    // and TargetOffset and DeadZone only by key.
    const RangeRow ranges[] = {
        {"FOV", 60, 20, 100},
        {"Distance", 2, 0, 10},
        {"RotationSpeedX", 8, 0, 10},
        {"RotationSpeedY", 5, 0, 10},
        {"RotationYMax", 80, 0, 80},
        {"RotationYMin", -80, -80, 0},
        {"FollowCoef", 1, 0, 10},
        {"Spring", 0, 0, 1},
        {"DefaultYRotation", 0, -80, 80},
        {"AutoYRotation", 0, 0, 1},
        {"WhenRotateSpeed", 20, 0, 300},
        {"SpeedRollback", 0.03f, 0.001f, 1},
        {"AutoResetTimeout", 1, 0, 360},
        {"AutoTurnMinSpeed", 5, 0.1f, 720},
        {"AutoTurnMaxSpeed", 180, 1, 720},
        {"AutoTurnAcceleration", 1.1f, 1, 10},
    };
    // The extra parentheses keep the commas of the braced list from being taken as macro argument
    // separators.
    ASSERT_EQ(ModeNames(*c), (std::vector<std::string>{"Default", "Bike", "Tank", "Helicopter"}));
    for (auto& mode : ModeNames(*c)) {
        EXPECT_EQ(Keys(*c, mode), keys);
        EXPECT_FLOAT_EQ(*c->Transitions.Find(mode), 0.25f);
        for (auto& row : ranges)
            ExpectRange(*c, mode, row);
        EXPECT_TRUE(c->GetBool(mode, "AutoReset"));
        EXPECT_FALSE(c->GetBool(mode, "Orthographic"));
    }
    // The vehicle modes change nothing in code.
    EXPECT_TRUE(c->SetCameraMode("Tank"));
    // A step of 0.25 is the full transition time, so the blend to "Tank" has ended and Distance
    // must still be 2.
    c->Update(0.25f);
    EXPECT_FLOAT_EQ(c->GetFloat("Distance"), 2.0f);
}

// Follows one blend in two half steps and one step beyond its end, recording both callbacks on the
// way.
TEST_F(ConfigTest, DefaultToAimBlendsAlongTheEaseOutCurve) {
    auto* c = Make<ThirdPersonConfigBIG>();
    std::vector<std::pair<std::string, float>> transits;
    std::vector<std::string> starts;
    // The callbacks hold references to the local vectors, so the configuration must not be updated
    // after this test body has ended.
    c->TransitCallback = [&](const std::string& mode, float t) { transits.emplace_back(mode, t); };
    c->TransitionStartCallback = [&](const std::string& from, const std::string& to) {
        starts.push_back(from + ">" + to);
    };

    ASSERT_TRUE(c->SetCameraMode("Aim"));
    c->Update(0.125f); // t = 0.5: s = 0.625
    // The curve is s = t + t² − t³: 0.5 + 0.25 − 0.125 = 0.625. FOV is then 60 − 20 × 0.625 =
    // 47.5, past the halfway value of 50 because the curve is ahead of linear here.
    EXPECT_FLOAT_EQ(c->GetFloat("FOV"), 60.0f + (40.0f - 60.0f) * 0.625f);
    EXPECT_FLOAT_EQ(c->GetFloat("FollowCoef"), 1.0f - 0.625f);
    // Distance is 2 in both modes, so the blend must leave it alone.
    EXPECT_FLOAT_EQ(c->GetFloat("Distance"), 2.0f);
    // Brings the elapsed time to 0.25, so t is 1 and the values must equal the "Aim" table.
    c->Update(0.125f);
    EXPECT_FLOAT_EQ(c->GetFloat("FOV"), 40.0f);
    EXPECT_FLOAT_EQ(c->GetFloat("FollowCoef"), 0.0f);
    // A further update after the end must neither overshoot nor start anything again.
    c->Update(1.0f);
    EXPECT_FLOAT_EQ(c->GetFloat("FOV"), 40.0f);

    EXPECT_EQ(starts, std::vector<std::string>{"Default>Aim"});
    ASSERT_EQ(transits.size(), 1u); // only strictly inside the blend
    EXPECT_EQ(transits[0].first, "Aim");
    EXPECT_FLOAT_EQ(transits[0].second, 0.5f);
}

TEST_F(ConfigTest, SwitchingBackMidBlendStartsFromTheHalfBlendedValues) {
    auto* c = Make<ThirdPersonConfigBIG>();
    c->SetCameraMode("Aim");
    c->Update(0.125f);
    // The FOV halfway in time through Default to Aim: 60 − 20 × 0.625.
    const float half = 47.5f;
    ASSERT_FLOAT_EQ(c->GetFloat("FOV"), half);

    ASSERT_TRUE(c->SetCameraMode("Default"));
    c->Update(0.125f); // a fresh full transition time
    // The new blend starts at 47.5, not at the 40 of "Aim", so the view does not jump: 47.5 + 12.5
    // × 0.625 = 55.3125.
    EXPECT_FLOAT_EQ(c->GetFloat("FOV"), half + (60.0f - half) * 0.625f);
    c->Update(0.125f);
    EXPECT_FLOAT_EQ(c->GetFloat("FOV"), 60.0f);
}

TEST_F(ConfigTest, SelectingTheCurrentOrAnUndefinedModeChangesNothing) {
    auto* c = Make<ThirdPersonConfigBIG>();
    c->SetCameraMode("Aim");
    c->Update(0.125f);
    EXPECT_FALSE(c->SetCameraMode("Aim")); // the blend goes on, not restarted
    EXPECT_FALSE(c->SetCameraMode("Aiming"));
    EXPECT_FALSE(c->SetCameraMode(""));
    EXPECT_EQ(c->GetCurrentMode(), "Aim");
    // The second half of the original blend ends exactly on 40. Had the repeated selection
    // restarted it from 47.5, FOV would stand at 47.5 − 7.5 × 0.625 = 42.8125.
    c->Update(0.125f);
    EXPECT_FLOAT_EQ(c->GetFloat("FOV"), 40.0f);
}

// Contrasts the two ways of reading: with a mode name a failed lookup gives a neutral value, with
// the key alone a failed float read throws.
TEST_F(ConfigTest, ReadsOfMissingModesOrKeysGiveTheirEmptyValues) {
    auto* c = Make<AllKindsConfig>();
    // Failed float reads give -1, so a caller cannot tell them from a stored -1.
    EXPECT_FLOAT_EQ(c->GetFloat("Nowhere", "Speed"), -1.0f);
    EXPECT_FLOAT_EQ(c->GetFloatMin("Default", "Missing"), -1.0f);
    EXPECT_FLOAT_EQ(c->GetFloatMax("Default", "Flag"), -1.0f); // another kind
    EXPECT_EQ(c->GetVector3("Nowhere", "Offset"), Vector3(0.0f));
    EXPECT_EQ(c->GetVector2("Default", "Missing"), Vector2(0.0f));
    EXPECT_FALSE(c->GetBool("Nowhere", "Flag"));
    EXPECT_EQ(c->GetString("Default", "Missing"), "");
    EXPECT_EQ(c->GetSelection("Default", "Missing"), "");
    EXPECT_EQ(c->GetSelection("Pick"), "high");
    EXPECT_TRUE(c->IsBool("Label"));
    EXPECT_FALSE(c->IsFloat("Missing"));
    // A key alone is stricter: a missing key or a parameter of another kind throws instead of
    // giving -1.
    EXPECT_THROW(c->GetFloat("Missing"), std::out_of_range);
    EXPECT_THROW(c->GetFloat("Flag"), std::out_of_range);
}

// Mixes valid writes with ones that must be ignored, then checks the values in use before and
// after one update.
TEST_F(ConfigTest, WritesReachTheValuesInUseThroughTheNextBlendStep) {
    auto* c = Make<AllKindsConfig>();
    c->SetFloat("Default", "Speed", 0.5f);
    c->SetVector2("Default", "Zone", Vector2(1, 2));
    c->SetSelection("Default", "Pick", std::string("low"));
    c->SetSelection("Default", "Pick", std::string("medium")); // not an option: ignored
    c->SetSelection("Default", "Pick", 7);                     // out of range: ignored
    // Writing to an unknown mode must neither fail nor disturb the modes that exist.
    c->SetFloat("Nowhere", "Speed", 9.0f);
    c->SetFloat("Default", "Flag", 9.0f); // another kind: ignored
    c->SetBool("Default", "Flag", false);
    // Still the old number: the write went to the table of "Default", not to the values in use.
    EXPECT_FLOAT_EQ(c->GetFloat("Speed"), 0.03f);
    // No mode change is needed; an update over the full transition time carries the written table
    // values across.
    c->Update(0.25f);
    EXPECT_FLOAT_EQ(c->GetFloat("Speed"), 0.5f);
    EXPECT_EQ(c->GetVector2("Zone"), Vector2(1, 2));
    EXPECT_EQ(c->GetSelection("Pick"), "low");
    EXPECT_FALSE(c->GetBool("Flag"));
    // Writes stay within the mode they name.
    EXPECT_FLOAT_EQ(c->GetFloat("Other", "Speed"), 0.03f);
}

TEST_F(ConfigTest, TextRoundTripsThroughWriteAndRead) {
    auto* original = Make<AllKindsConfig>();
    // These three changes make "Other" differ from the code defaults, so a file that was not
    // applied would show up below.
    original->SetFloat("Other", "Speed", 0.1f);
    original->SetString("Other", "Label", "second");
    original->Transitions.Set("Other", 0.5f);
    const std::string text = original->SerializeText();

    const auto file = std::filesystem::path(SKYLINE_TEST_TMP) / "camera" / "AllKindsConfig.json";
    // Does nothing if the directory is already there, so repeated runs work.
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(original->Serialize(file.string()));

    // Read back from the file into a configuration whose built-in text is something else.
    Assets::SetText("Config/AllKindsConfig", "");
    auto* copy = SceneObject::Create("copy")->AddComponent<AllKindsConfig>();
    // A value found in neither the defaults nor the file, so the 0.1 read later can only have come
    // from Deserialize.
    copy->SetFloat("Other", "Speed", 0.9f);
    ASSERT_TRUE(copy->Deserialize(file.string()));
    // Comparing whole texts covers modes, keys, limits, transitions and their order in one check.
    EXPECT_EQ(copy->SerializeText(), text);
    EXPECT_FLOAT_EQ(copy->GetFloat("Other", "Speed"), 0.1f);
    EXPECT_FLOAT_EQ(copy->GetFloat("Default", "Speed"), 0.03f);
    // An exact comparison, so the written decimals must read back to the same floats.
    EXPECT_EQ(copy->GetVector3("Default", "Offset"), Vector3(1.5f, -2.0f, 0.1f));
    EXPECT_EQ(copy->GetString("Other", "Label"), "second");
    EXPECT_EQ(copy->GetString("Default", "Label"), "quote \" and ü");
    EXPECT_EQ(copy->GetSelection("Default", "Pick"), "high");
    EXPECT_FLOAT_EQ(*copy->Transitions.Find("Other"), 0.5f);

    // The text is the tagged form: floats as singles, the selection index as a 32-bit integer.
    EXPECT_NE(
        text.find(
            R"({"$content":"Range","$type":"System.String"},{"$content":0.03,"$type":"System.Single"})"),
        std::string::npos);
    // The 1 is the index of "high" among the options of "Pick".
    EXPECT_NE(text.find(R"({"$content":1,"$type":"System.Int32"})"), std::string::npos);
}

TEST_F(ConfigTest, TextOverridesAndExtendsTheCodeDefaults) {
    // Plain JSON reads as well as the tagged form.
    auto* c = Make<ThirdPersonConfigBIG>(R"({
        "Default": {"FOV": ["Range", 55, 20, 100], "DeadZone": ["Vector2", 0.5, "1.5"]},
        "Aim": {"Orthographic": ["Bool", "true"]},
        "Transitions": {"Aim": 0.5, "Default": 0.25},
        "Comment": "not a map: skipped"
    })");
    // The text replaces this one entry; the code default was 60.
    EXPECT_FLOAT_EQ(c->GetFloat("FOV"), 55.0f);
    // One element is a number and the other the string "1.5": both read as floats. The "true" for
    // Orthographic is converted in the same way.
    EXPECT_EQ(c->GetVector2("DeadZone"), Vector2(0.5f, 1.5f));
    EXPECT_TRUE(c->GetBool("Aim", "Orthographic"));
    EXPECT_FLOAT_EQ(*c->Transitions.Find("Aim"), 0.5f);
    // Still the twelve built-in modes: neither "Transitions" nor the skipped "Comment" entry has
    // become a mode.
    EXPECT_EQ(ModeNames(*c).size(), 12u);
}

// Feeds damaged or odd texts through a normal load. Whatever the text holds, loading must not
// throw, the current mode must be "Default", and blending must work for each mode.
TEST_F(ConfigTest, MalformedTextsLoadWithDefaultCurrentAndUsableBlends) {
    struct Case {
        const char* name;
        const char* text;
        // Whether the load must report at least one error; false also demands that it reports
        // none.
        bool logsError;
        float defaultFov; // "FOV" of "Default" after the load
    };
    // A value that cannot be read rejects the whole text, valid parts included: "kind changed" and
    // "transition not a number" both set FOV to a valid 30, yet 60 is expected. Missing
    // transitions and keys are reported too, but filled in rather than rejected. The wrong
    // top-level type and the zero transition pass without an error.
    const Case cases[] = {
        {"not json", R"({"Default": {"FOV": ["Range", 1)", true, 60},
        {"not a map", R"(["Range", 1, 2, 3])", false, 60},
        {"unknown kind", R"({"Default": {"FOV": ["Rnage", 30, 20, 100]}})", true, 60},
        {"value not an array", R"({"Default": {"FOV": 30}})", true, 60},
        {"too few elements", R"({"Default": {"FOV": ["Range", 30]}})", true, 60},
        {"unreadable element", R"({"Default": {"FOV": ["Range", "wide", 20, 100]}})", true, 60},
        {"nested element", R"({"Default": {"FOV": ["Range", [30], 20, 100]}})", true, 60},
        {"kind changed", R"({"Default": {"FOV": ["Range", 30, 20, 100]}, "Aim": {"FOV": ["Bool", true]}})",
         true, 60},
        {"selection out of range", R"({"Default": {"Pick": ["Selection", 2, "a", "b"]}})", true, 60},
        {"transition not a number",
         R"({"Default": {"FOV": ["Range", 30, 20, 100]}, "Transitions": {"Aim": "soon"}})", true, 60},
        {"mode without a transition", R"({"Hover": {"FOV": ["Range", 30, 20, 100]}})", true, 60},
        {"key added to the first mode", R"({"Default": {"Tilt": ["Range", 5, 0, 10]}})", true, 60},
        {"mode missing keys", R"({"Hover": {"FOV": ["Range", 30, 20, 100]}, "Transitions": {"Hover": 0.25}})",
         true, 60},
        {"zero transition", R"({"Transitions": {"Aim": 0}})", false, 60},
        {"override applied", R"({"Default": {"FOV": ["Range", 30, 20, 100]}})", false, 30},
    };
    for (auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        // Created inside the loop so that errors from one case are not counted for the next.
        LogCapture log;
        // Declared outside the macro, whose statement has a scope of its own, because the checks
        // below need the pointer.
        Config* c = nullptr;
        ASSERT_NO_THROW(c = Make<ThirdPersonConfigBIG>(tc.text));
        EXPECT_EQ(log.Count(LogLevel::Error) > 0, tc.logsError);
        EXPECT_EQ(c->GetCurrentMode(), "Default");
        EXPECT_FLOAT_EQ(c->GetFloat("FOV"), tc.defaultFov);

        // Every mode blends to its end without failing.
        for (auto& [mode, params] : c->Params) {
            // The result is not checked: "Default" comes first and is already current, so
            // selecting it returns false.
            c->SetCameraMode(mode);
            // Two steps of 0.125 add up to 0.25, the longest transition these texts and the
            // defaults leave.
            ASSERT_NO_THROW(c->Update(0.125f));
            ASSERT_NO_THROW(c->Update(0.125f));
            // Guards the zero transition, where dividing the elapsed time by the duration would
            // give infinity or NaN.
            EXPECT_TRUE(std::isfinite(c->GetFloat("FOV")));
            EXPECT_FLOAT_EQ(c->GetFloat("FOV"), c->GetFloat(mode, "FOV"));
        }
    }
}

// Shows where the filled-in values come from, in both directions: a new mode lacking keys, and old
// modes lacking a new key.
TEST_F(ConfigTest, ModesRepairedOnLoadCarryTheReferenceValues) {
    auto* c = Make<ThirdPersonConfigBIG>(R"({"Default": {"Tilt": ["Range", 5, 0, 10]},
                                             "Hover": {"FOV": ["Range", 30, 20, 100]}})");
    EXPECT_FLOAT_EQ(*c->Transitions.Find("Hover"), Config::DefaultTransitionTime);
    // "Hover" names only FOV, so its Distance of 2 was filled in on load.
    EXPECT_FLOAT_EQ(c->GetFloat("Hover", "Distance"), 2.0f);
    // "Tilt" was added to "Default" alone, and the other modes receive its value of 5, so a blend
    // finds the key at both ends.
    EXPECT_FLOAT_EQ(c->GetFloat("Aim", "Tilt"), 5.0f);
    EXPECT_TRUE(c->SetCameraMode("Hover"));
    c->Update(0.25f);
    EXPECT_FLOAT_EQ(c->GetFloat("FOV"), 30.0f);
    EXPECT_FLOAT_EQ(c->GetFloat("Tilt"), 5.0f);
}

TEST_F(ConfigTest, AuthoredTextsLoadCleanly) {
    // Drops the texts set in SetUp, so that these loads use the authored ones.
    Assets::ClearTexts();
    LogCapture log;
    auto* a = SceneObject::Create("a")->AddComponent<ThirdPersonConfigBIG>();
    auto* b = SceneObject::Create("b")->AddComponent<ThirdPersonConfig>();
    auto* car = SceneObject::Create("c")->AddComponent<CarConfig>();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    // The casts give the list one element type; the three derived pointer types have no common one
    // to deduce.
    for (Config* c : {static_cast<Config*>(a), static_cast<Config*>(b), static_cast<Config*>(car)}) {
        EXPECT_EQ(c->GetCurrentMode(), "Default");
        // A quiet log does not show that a text was used, so the asset is checked as well.
        EXPECT_TRUE(c->ResourceAsset.has_value()) << c->ClassName();
    }
}
