/*
 * Checks two view effects: the fog switch under water and a crosshatch drawn over the rendered
 * image. UnderwaterTest moves the camera by height, reports a water surface and reads the result
 * from RenderState and the camera. CrosshatchTest renders a tiny image and looks at the last blit,
 * the material's values and the pixels. Prefs, RenderState, Device and Graphics are shared by the
 * whole process, so the fixtures set what they rely on before each test.
 */
#include "RigFixture.h"

#include "camera/PostEffectDrawingCrosshatch.h"
#include "camera/UnderwaterEffect.h"
#include "foundation/QualityManager.h"
#include "platform/device/Application.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/RenderState.h"
#include "platform/graphics/RenderTexture.h"
#include "platform/graphics/Shader.h"
#include "platform/prefs/Prefs.h"

using namespace sky;

namespace {

const Color kWater{0.0f, 0.2f, 0.3f, 1.0f};
const Color kAir{0.7f, 0.8f, 0.9f, 1.0f};

} // namespace

class UnderwaterTest : public RigTest {
protected:
    void SetUp() override {
        // The High quality's fog: linear from 0 to half its 450 clip plane.
        Prefs::Use(std::make_unique<MemoryPrefsStore>());
        // Stored before the rig is built, so whatever reads the preferences on starting finds the
        // High level.
        QualityManager::StoreQualityLevel(QualityManager::HighQualityLevelIndex);
        QualityManager::StoreFarClipPlane(QualityManager::HighQualityClipPlane);
        RigTest::SetUp();
        RenderState::SetFog(true);
        RenderState::SetFogColor(kAir);
        RenderState::SetFogStartDistance(0.0f);
        RenderState::SetFogEndDistance(225.0f);
        // Created after the fog is set, because the view keeps the air colour it finds; the first
        // test checks this through noramalColor.
        view = SceneObject::Create("Water")->AddComponent<UnderwaterEffect>();
        view->FogColor = kWater;
        view->FogStartDistance = 40.0f;
    }
    // Puts the camera at that height and reports the water surface at 5, as the hero's sensor does.
    void Frame(float cameraHeight, bool report = true) {
        // Sets the mode's pose as well as the transform; with the transform alone, the mode would
        // move the camera back during the frame.
        mode->pose.y = cameraHeight;
        camera->transform().SetPosition(mode->pose);
        if (report) view->SetDepth(5.0f);
        engine.Frame(kFrame);
    }

    void TearDown() override { Prefs::Use(nullptr); }

    UnderwaterEffect* view = nullptr;
};

TEST_F(UnderwaterTest, SwitchesOnAtATenthBelowTheSurfaceWithItsFog) {
    EXPECT_EQ(UnderwaterEffect::Instance(), view);
    EXPECT_EQ(view->noramalColor, kAir);
    struct Case {
        float height;
        bool on;
    };
    // The surface is at 5, so the switch lies at 4.9: 4.95 is under water but still off, 4.9 is
    // on.
    for (Case c : {Case{4.95f, false}, Case{4.9f, true}, Case{0.0f, true}, Case{6.0f, false}}) {
        SCOPED_TRACE(c.height);
        // Goes above the water first, so each case starts from the off state and not from the
        // result of the case before.
        Frame(10.0f);
        ASSERT_FALSE(view->effectEnabled);
        Frame(c.height);
        EXPECT_EQ(view->effectEnabled, c.on);
        if (!c.on) continue;
        // The view's FogStartDistance of 40 becomes the end of the fog, and the fog starts at 10,
        // a quarter of it.
        EXPECT_FLOAT_EQ(RenderState::fogEndDistance(), 40.0f);
        EXPECT_FLOAT_EQ(RenderState::fogStartDistance(), 10.0f);
        EXPECT_EQ(RenderState::fogColor(), kWater);
        EXPECT_EQ(camera->clearFlags, CameraClearFlags::SolidColor);
        EXPECT_EQ(camera->backgroundColor, kWater);
    }
}

TEST_F(UnderwaterTest, SwitchesOffOnceRestoringTheFog) {
    Frame(3.0f);
    ASSERT_TRUE(view->effectEnabled);
    RenderState::SetFogColor(kWater); // anything written meanwhile is overwritten only by a switch
    Frame(3.0f);
    EXPECT_FLOAT_EQ(RenderState::fogEndDistance(), 40.0f);

    Frame(8.0f);
    EXPECT_FALSE(view->effectEnabled);
    EXPECT_EQ(RenderState::fogColor(), kAir);
    EXPECT_TRUE(RenderState::fog());
    EXPECT_FLOAT_EQ(RenderState::fogStartDistance(), 0.0f);
    EXPECT_FLOAT_EQ(RenderState::fogEndDistance(), 225.0f);
    EXPECT_EQ(camera->clearFlags, CameraClearFlags::Skybox);
    // Switching off also forgets the reported water, so a new SetDepth is needed before the view
    // can come on again.
    EXPECT_FLOAT_EQ(view->depth, UnderwaterEffect::NoWater);

    // Once: later frames above water leave the fog alone.
    RenderState::SetFogColor(Color::Red());
    Frame(8.0f);
    EXPECT_EQ(RenderState::fogColor(), Color::Red());

    // Without a new report of the water the view stays off, however low the camera goes.
    Frame(8.0f);
    Frame(-50.0f, false);
    EXPECT_FALSE(view->effectEnabled);
}

TEST_F(UnderwaterTest, AQualityChosenUnderWaterHoldsOnceOutOfIt) {
    struct Case {
        int level, farClip;
        bool fog;
        float fogEnd;
    };
    // Ultra's fog ends at half its clip plane, 650 / 2 = 325. Low has no fog, so its fogEnd of 0
    // is a filler that is not compared.
    for (Case c : {Case{QualityManager::UltraQualityLevelIndex, 650, true, 325.0f},
                   Case{QualityManager::LowQualityLevelIndex, 180, false, 0.0f}}) {
        SCOPED_TRACE(c.level);
        Frame(3.0f);
        ASSERT_TRUE(view->effectEnabled);
        QualityManager::SetQuality(c.level, c.farClip, false);
        Frame(3.0f);
        // The new quality must not reach the visible fog yet; it takes effect when the view
        // switches off, as the next frame checks.
        EXPECT_FLOAT_EQ(RenderState::fogEndDistance(), 40.0f); // still under water
        Frame(8.0f);
        EXPECT_EQ(RenderState::fog(), c.fog);
        if (c.fog) {
            EXPECT_FLOAT_EQ(RenderState::fogEndDistance(), c.fogEnd);
        }
        EXPECT_EQ(RenderState::fogColor(), kAir);
    }
}

TEST_F(UnderwaterTest, DisablingTheViewSwitchesItOff) {
    Frame(3.0f);
    ASSERT_TRUE(view->effectEnabled);
    // The fog has to come back within this call, as no further frame is played before the checks.
    view->SetEnabled(false);
    EXPECT_FALSE(view->effectEnabled);
    EXPECT_EQ(RenderState::fogColor(), kAir);
    EXPECT_EQ(camera->clearFlags, CameraClearFlags::Skybox);
}

class CrosshatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Reset both before and after a test, because one of them changes the shared device
        // profile.
        Device::Reset();
        camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    }
    void TearDown() override { Device::Reset(); }

    // One rendered frame of a 4 x 2 image with pixels; the result is in `out`.
    void Render() {
        RenderTexture in(4, 2, true);
        in.Fill({10, 20, 30, 255});
        out = std::make_unique<RenderTexture>(4, 2, true);
        camera->Render(&in, out.get());
    }

    Engine engine;
    Camera* camera = nullptr;
    std::unique_ptr<RenderTexture> out;
};

TEST_F(CrosshatchTest, DrawsThroughItsShaderWithItsProperties) {
    // Registered before the first frame, in which the effect looks up its shader by name.
    Shader::Register(PostEffectDrawingCrosshatch::ShaderName);
    auto* hatch = camera->sceneObject()->AddComponent<PostEffectDrawingCrosshatch>();
    hatch->Width = 3.0f;
    engine.Frame(0.25f);
    EXPECT_EQ(hatch->ScShader, Shader::Find(PostEffectDrawingCrosshatch::ShaderName));
    // In its first frame the instance hands its own Width to the shared value; after that the
    // shared value overwrites the instance's, as the next step checks.
    EXPECT_FLOAT_EQ(PostEffectDrawingCrosshatch::ChangeWidth, 3.0f);

    PostEffectDrawingCrosshatch::ChangeWidth = 5.0f; // the shared strength reaches every instance
    engine.Frame(0.25f);
    EXPECT_FLOAT_EQ(hatch->Width, 5.0f);

    // The engine renders every camera at the end of each frame.
    Material* material = hatch->material();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(Graphics::lastBlitMaterial(), material);
    // Fits a start of 1 plus 0.25 for each of the two frames.
    EXPECT_FLOAT_EQ(material->GetFloat("_TimeX"), 1.5f);
    EXPECT_FLOAT_EQ(material->GetFloat("_Distortion"), 5.0f);
    // The count keeps growing over the process, so only the difference made by one Render is
    // compared.
    int blits = Graphics::blitCount();
    Render();
    EXPECT_EQ(Graphics::blitCount(), blits + 1);
    EXPECT_EQ(material->GetVector("_ScreenResolution"), Vector4(4, 2, 0, 0));

    // Just short of the upper end: the next render passes it, and the time restarts at exactly 0
    // instead of keeping the remainder.
    hatch->timeX = 99.9f;
    Render();
    EXPECT_FLOAT_EQ(material->GetFloat("_TimeX"), 0.0f);

    hatch->SetEnabled(false); // the material goes with it
    hatch->SetEnabled(true);
    EXPECT_NE(hatch->material(), nullptr);
}

TEST_F(CrosshatchTest, CopiesThroughWithoutItsShader) {
    auto* hatch = camera->sceneObject()->AddComponent<PostEffectDrawingCrosshatch>();
    engine.Frame(0.25f);
    // Cleared after the first frame, since starting fills the field in. Switching off and on then
    // drops a material made earlier.
    hatch->ScShader = nullptr; // this device has no such shader
    hatch->SetEnabled(false);
    hatch->SetEnabled(true);
    Render();
    EXPECT_EQ(Graphics::lastBlitMaterial(), nullptr);
    EXPECT_EQ(hatch->material(), nullptr);
    // The far corner of the 4 x 2 image, which shows that the copy covers the whole width and
    // height.
    EXPECT_EQ(out->GetPixel(3, 1), (Color32{10, 20, 30, 255}));
}

TEST_F(CrosshatchTest, SwitchesItselfOffWhereImageEffectsAreUnsupported) {
    // Set before the component is added, so the effect finds it when it starts.
    Device::profile().supportsImageEffects = false;
    auto* hatch = camera->sceneObject()->AddComponent<PostEffectDrawingCrosshatch>();
    engine.Frame(0.25f);
    EXPECT_FALSE(hatch->enabled());
}
