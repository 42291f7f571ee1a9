/*
 * Runs the animated interface widgets frame by frame and compares their values with hand-worked
 * ones. A base fixture fixes the screen size and stops game time, so movement seen here has to
 * come from unscaled time; further fixtures add a row of tabs and an image for colour effects.
 * Most widgets are built on an inactive object, configured, and then activated, because they read
 * their setup on being enabled. Effects replace the material of their image, and a separate
 * animation component changes the effect's factor, which reaches the material during a frame.
 */
#include "FrontendFixture.h"

#include "content/ui/Widgets.h"
#include "frontend/BlackWhiteAmimation.h"
#include "frontend/ButtonRepeat.h"
#include "frontend/GifAnimator.h"
#include "frontend/ShineAnimation.h"
#include "frontend/StatView.h"
#include "frontend/TabViewController.h"
#include "frontend/UIGradient.h"
#include "frontend/UISpriteColorBase.h"
#include "platform/core/Log.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Shader.h"
#include "platform/ui/Selectable.h"

#include <vector>

namespace {

// Every widget here runs on real time, so each test pauses the game first. The screen is 1600 x 1200.
class WidgetTest : public FrontendTest {
protected:
    void SetUp() override {
        FrontendTest::SetUp();
        // Set after the base setup, because the touch tests press at (800, 600), the middle of
        // this screen.
        sky::Screen::SetResolution(1600, 1200);
        sky::Time::SetTimeScale(0.0f);
    }
    sky::SceneObject* Widget(const std::string& name = "Widget") {
        return sky::RectTransform::Create(name, canvasObject)->sceneObject();
    }
};

TEST_F(WidgetTest, StatBarFillsSmoothlyTowardItsTarget) {
    auto* view =
        sky::Instantiate(content::StatViewTemplate, sky::Vec3::zero, sky::Quat::Identity(), canvasObject)
            ->GetComponent<StatView>();
    ASSERT_TRUE(view && view->m_Slider);
    view->SetSlider(0.0f, 10.0f);
    view->SetValue(10.0f);
    // Setting a value only moves the target; the slider itself changes as frames pass.
    EXPECT_EQ(view->m_Slider->value(), 0.0f);
    Frames(1, 0.1f); // a fifth of the way: 0.1 s x 2
    EXPECT_FLOAT_EQ(view->m_Slider->value(), 2.0f);
    Frames(1, 0.1f);
    // The step is a share of the distance left: 2 + (10 - 2) x 0.2 = 3.6. Forty more frames shrink
    // the remaining 6.4 by 0.8 each time to about 0.00085, inside the tolerance.
    EXPECT_FLOAT_EQ(view->m_Slider->value(), 3.6f);
    Frames(40, 0.1f);
    EXPECT_NEAR(view->m_Slider->value(), 10.0f, 1e-3f);
}

TEST_F(WidgetTest, HeldRepeatButtonFiresAfterItsDelayThenAtTheCurvesIntervals) {
    auto* rt = sky::RectTransform::Create("Plus", canvasObject);
    rt->SetSizeDelta({200.0f, 200.0f});
    rt->sceneObject()->AddComponent<sky::Image>();
    auto* button = rt->sceneObject()->AddComponent<sky::Button>();
    auto* repeat = rt->sceneObject()->AddComponent<Game::UI::ButtonRepeat>();
    ASSERT_EQ(repeat->m_button.Get(), button);
    // Intervals shrink from 0.5 s to 0.25 s as the repeats go on.
    repeat->m_RepeatRetriggerIntervalCurve = sky::AnimationCurve::Linear(0.0f, 0.5f, 0.125f, 0.25f);
    std::vector<float> fired;
    button->onClick.AddListener([&] { fired.push_back(sky::Time::realtimeSinceStartup()); });

    sky::Input::InjectTouchDown(0, {800, 600});
    // A frame of 0.0625 s is a power of two, so the times add up without rounding and can be
    // compared exactly below.
    Frames(1, 0.0625f);
    ASSERT_TRUE(repeat->m_pointerData);
    // Read after the frame that handled the press, this is the moment from which the repeat times
    // are measured.
    const float pressed = repeat->m_lastTrigger;
    Frames(38, 0.0625f); // held 2.375 s
    std::vector<float> since;
    for (float t : fired)
        since.push_back(t - pressed);
    // The first repeat comes after 1 s. The gaps that follow are 0.5, 0.375, 0.25 and 0.25 s,
    // where the curve gives 0.5 at 0, 0.375 at 0.0625 and 0.25 at 0.125.
    EXPECT_EQ(since, (std::vector<float>{1.0f, 1.5f, 1.875f, 2.125f, 2.375f}));

    sky::Input::InjectTouchUp(0);
    Frames(1, 0.0625f);
    const size_t afterRelease = fired.size(); // the release's own click
    Frames(40, 0.0625f);
    EXPECT_EQ(fired.size(), afterRelease);
    // Release puts the repeat time back to zero, so the next hold starts again at the slow end of
    // the curve.
    EXPECT_EQ(repeat->repeatActivetime, 0.0f);
}

TEST_F(WidgetTest, RepeatButtonHiddenWhileHeldDoesNotFireWhenShownAgain) {
    auto* rt = sky::RectTransform::Create("Plus", canvasObject);
    rt->SetSizeDelta({200.0f, 200.0f});
    rt->sceneObject()->AddComponent<sky::Image>();
    auto* button = rt->sceneObject()->AddComponent<sky::Button>();
    rt->sceneObject()->AddComponent<Game::UI::ButtonRepeat>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    sky::Input::InjectTouchDown(0, {800, 600});
    Frames(1);
    // Hidden before the finger lifts, the button is inactive when the release comes, so hiding has
    // to end the hold by itself. Otherwise the repeats would go on once it is shown again.
    rt->sceneObject()->SetActive(false);
    sky::Input::InjectTouchUp(0);
    Frames(1);
    rt->sceneObject()->SetActive(true);
    Frames(120);
    EXPECT_EQ(clicks, 0);
}

class TabsTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        auto* o = Widget("Tabs");
        // Stays inactive until all three tabs are added, so that enabling finds the complete list.
        o->SetActive(false);
        tabs = o->AddComponent<TabViewController>();
        tabs->m_ColorNormal = sky::Color::Black();
        tabs->m_ColorSelect = sky::Color::White();
        tabs->m_ScaleSelect = sky::Vector3(2.0f);
        for (int i = 0; i < 3; ++i) {
            auto* tab = Widget("Tab" + std::to_string(i));
            auto* image = tab->AddComponent<sky::Image>();
            // Red is neither the normal nor the selected colour, so a tab found black after
            // enabling must have been set by the controller.
            image->color = sky::Color::Red();
            auto* page = sky::SceneObject::Create("Page" + std::to_string(i), canvasObject);
            pages.push_back(page);
            tabs->AddTabObserver(image, tab, page);
        }
        pages[1]->SetActive(false);
        // A value other than 0, so that the test can see enabling reset it.
        tabs->m_CurrentTab = 2;
        o->SetActive(true);
    }
    sky::Color ColorOf(int i) const { return tabs->m_Images[static_cast<size_t>(i)].buttonImage->color; }
    float ScaleOf(int i) const {
        return tabs->m_Images[static_cast<size_t>(i)].transformImage->transform().localScale().x;
    }

    TabViewController* tabs = nullptr;
    std::vector<sky::SceneObject*> pages;
};

TEST_F(TabsTest, EnablingDeselectsAllAtOnceThenEveryTabWithAnActivePageEasesToSelected) {
    EXPECT_EQ(tabs->m_CurrentTab, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ColorOf(i), sky::Color::Black());
        EXPECT_EQ(ScaleOf(i), 1.0f);
    }
    Frames(1, 0.1f); // half way: 0.1 s x 5
    // Black to white and scale 1 to 2, each half way: 0.5 grey and 1.5. Tab 1 stays black because
    // its page is inactive.
    EXPECT_EQ(ColorOf(0), sky::Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_FLOAT_EQ(ScaleOf(0), 1.5f);
    EXPECT_EQ(ColorOf(1), sky::Color::Black());
    EXPECT_FLOAT_EQ(ScaleOf(2), 1.5f) << "both tabs whose pages are active";
}

TEST_F(TabsTest, WithoutAutomaticControlOnlyTheCurrentTabIsSelectedAndABlockerHoldsThemStill) {
    // With automatic control off the pages no longer matter: tabs 0 and 2 have active pages and
    // still rest at 1, while tab 1 moves with its page hidden.
    tabs->m_AutoControlTabs = false;
    tabs->m_CurrentTab = 1;
    Frames(1, 0.1f);
    EXPECT_FLOAT_EQ(ScaleOf(1), 1.5f);
    EXPECT_EQ(ScaleOf(0), 1.0f);
    EXPECT_EQ(ScaleOf(2), 1.0f);

    // An active blocker freezes the tabs where they are, here half way to selected, rather than
    // finishing or undoing the movement.
    tabs->m_AnimationBlocker = Widget("Blocker");
    Frames(5, 0.1f);
    EXPECT_FLOAT_EQ(ScaleOf(1), 1.5f);
}

TEST_F(WidgetTest, GifShowsEachFrameForItsDelayAndLoops) {
    auto* o = Widget();
    o->SetActive(false);
    auto* image = o->AddComponent<sky::Image>();
    auto* gif = o->AddComponent<GifAnimator>();
    gif->m_TargetImage = image;
    // One loop lasts 1 s: A until 0.5 s, B until 0.75 s, C until 1 s, then A again.
    gif->m_Images = {{"A", 0.5f}, {"B", 0.25f}, {"C", 0.25f}};
    o->SetActive(true);
    // The sprite at each time, in 0.05 s frames.
    const std::pair<int, const char*> timeline[] = {{9, "A"},  {11, "B"}, {14, "B"}, {16, "C"},
                                                    {19, "C"}, {23, "A"}, {29, "A"}, {31, "B"}};
    int frame = 0;
    for (auto [at, sprite] : timeline) {
        // Frame numbers count from the start, so only the difference from the last sample is run.
        Frames(at - frame, 0.05f);
        frame = at;
        EXPECT_EQ(image->sprite, sprite) << "at " << at * 0.05f << " s";
    }
    gif->SetEnabled(false);
    Frames(20, 0.05f);
    EXPECT_EQ(image->sprite, "B") << "stopped while disabled";
}

// ---------------------------------------------------------------- colour effects

class ColorEffectTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        object = Widget();
        // Inactive so that an effect added later gets its shader before it is enabled; without one
        // it would disable itself.
        object->SetActive(false);
        image = object->AddComponent<sky::Image>();
    }
    template <class Effect> Effect* Add(sky::Shader* shader) {
        auto* effect = object->AddComponent<Effect>();
        effect->m_Shader = shader;
        return effect;
    }

    sky::SceneObject* object = nullptr;
    sky::Image* image = nullptr;
};

TEST_F(ColorEffectTest, GreyOutGetsAMaterialOfItsShaderKeepingTheLookAndFollowsItsFactor) {
    // The authored look differs from the defaults in colour, offset, scale and keyword, so a
    // setting that failed to carry over to the new material would show.
    auto authored = std::make_shared<sky::Material>("Sprites/Default");
    authored->name = "Authored";
    authored->SetColor(sky::Color::Red());
    authored->SetMainTextureOffset({0.25f, 0.5f});
    authored->SetMainTextureScale({2.0f, 2.0f});
    authored->EnableKeyword("PIXELSNAP_ON");
    image->SetMaterial(authored);
    auto* shader = sky::Shader::Find(content::BlackWhiteShader);
    ASSERT_NE(shader, nullptr);
    auto* grey = Add<UIColorBlackWhite>(shader);
    auto* animation = object->AddComponent<BlackWhiteAmimation>();
    object->SetActive(true);

    // Taken after activation, this is the replacement made by the effect, named after the effect's
    // class.
    auto material = image->material();
    EXPECT_EQ(material->name, "UISprite/UIColorBlackWhite");
    EXPECT_EQ(material->shader, shader);
    EXPECT_EQ(material->color(), sky::Color::Red());
    EXPECT_EQ(material->mainTextureOffset(), sky::Vector2(0.25f, 0.5f));
    EXPECT_EQ(material->mainTextureScale(), sky::Vector2(2.0f, 2.0f));
    EXPECT_TRUE(material->IsKeywordEnabled("PIXELSNAP_ON"));
    // The pixel snap keyword also turns on the matching number in the new material.
    EXPECT_EQ(material->GetFloat("PixelSnap"), 1.0f);
    EXPECT_FALSE(material->HasProperty("_BumpMap"));

    animation->SetBlackWhite(true);
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(grey->mixFactor, 0.25f);
    Frames(1, 0.25f);
    // The factor moves by elapsed time times the distance left: 0.25 first, then 0.25 + 0.75 x
    // 0.25 = 0.4375.
    EXPECT_FLOAT_EQ(grey->mixFactor, 0.4375f);
    // A frame of zero length passes the factor on to the material without moving the animation any
    // further.
    Frames(1, 0.0f);
    EXPECT_FLOAT_EQ(material->GetFloat("_MixFactor"), 0.4375f);

    object->SetActive(false);
    // Deactivating puts the default material on the image, not the authored one it had before the
    // effect.
    EXPECT_EQ(image->material(), sky::Graphic::defaultMaterial());
    EXPECT_EQ(image->material()->name, "UI/Default");
}

TEST_F(ColorEffectTest, ShineBandFollowsItsCurveInRealTime) {
    auto* shine = Add<UIColorShine>(sky::Shader::Find(content::ShineShader));
    auto* animation = object->AddComponent<ShineAnimation>();
    animation->animCurve = sky::AnimationCurve::Linear(0.0f, -1.0f, 2.0f, 1.0f);
    object->SetActive(true);
    EXPECT_EQ(image->material()->name, "UISprite/UIColorShine");
    EXPECT_EQ(image->material()->color(), sky::Color::White()) << "the default material's colour";
    Frames(4, 0.25f);
    // Four frames of 0.25 s reach 1 s, half way along a curve that runs from -1 to 1 over 2 s,
    // which gives 0.
    EXPECT_FLOAT_EQ(shine->shinePositon, 0.0f);
    Frames(1, 0.0f);
    auto material = image->material();
    EXPECT_FLOAT_EQ(material->GetFloat("_ShineLocation"), 0.0f);
    EXPECT_FLOAT_EQ(material->GetFloat("_ShineWidth"), 0.01f);
    EXPECT_FLOAT_EQ(material->GetFloat("_EmissionGain"), 0.3f);
}

// One reason for an effect to refuse: the flags say whether the object has an image, whether a
// shader is assigned and whether the detail limit admits it. In the cases below one flag is false
// at a time, so the warning can be tied to that cause.
struct RefusalCase {
    const char* name;
    bool graphic;
    bool shader;
    bool supported;
    const char* warning;
};

class ColorEffectRefusalTest : public ColorEffectTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ColorEffectRefusalTest, DisablesItselfWithAWarningAndLeavesTheGraphicAlone) {
    const RefusalCase& c = GetParam();
    sky::Shader* shader = sky::Shader::Register("UI/HeavyGlow", 600);
    // The shader is registered at detail level 600, so a limit of 300 makes it unsupported.
    if (!c.supported) sky::Shader::SetGlobalMaximumLOD(300);
    auto authored = std::make_shared<sky::Material>("Sprites/Default");
    image->SetMaterial(authored);
    sky::SceneObject* target = c.graphic ? object : Widget("Bare");
    target->SetActive(false);
    auto* effect = target->AddComponent<UIColorBlackWhite>();
    effect->m_Shader = c.shader ? shader : nullptr;
    // Capture has to start before activation, because enabling the effect is what logs the
    // warning.
    sky::LogCapture log;
    target->SetActive(true);
    Frames(2);

    EXPECT_TRUE(log.Contains(sky::LogLevel::Warning, c.warning));
    EXPECT_FALSE(effect->enabled());
    EXPECT_EQ(image->material(), authored);
    // The limit is global and would reach later tests. The checks above do not return on failure,
    // so this line still runs after one of them fails.
    sky::Shader::SetGlobalMaximumLOD(-1);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, ColorEffectRefusalTest,
    ::testing::Values(RefusalCase{"NoShader", true, false, true,
                                  "Failed to load 'Shader', UIColorBlackWhite disabled."},
                      RefusalCase{"Unsupported", true, true, false,
                                  "Shader 'UI/HeavyGlow' not supported, UIColorBlackWhite disabled."},
                      RefusalCase{"NoGraphic", false, true, true,
                                  "'UIColorBlackWhite' without UISpriteRenderer, disabled."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WidgetTest, GradientRunsTheGraphicThroughItsColoursAlongTheCurve) {
    auto* o = Widget();
    o->SetActive(false);
    auto* image = o->AddComponent<sky::Image>();
    auto* gradient = o->AddComponent<UIGradient>();
    gradient->m_Gradient.SetKeys({{sky::Color::Black(), 0.0f}, {sky::Color::White(), 1.0f}}, {});
    gradient->animCurve = sky::AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 1.0f);
    gradient->speed = 2.0f;
    o->SetActive(true);
    // Two frames of 0.25 s at speed 2 bring t to 1. The curve, rising to 1 over 2 s, gives 0.5
    // there, which is mid grey on a black to white gradient.
    Frames(2, 0.25f); // t = 1
    EXPECT_EQ(image->color, sky::Color(0.5f, 0.5f, 0.5f, 1.0f));
    o->SetActive(false);
    o->SetActive(true);
    // Enabling starts the run again from the beginning instead of resuming at 1.
    EXPECT_EQ(gradient->t, 0.0f);
}

} // namespace
