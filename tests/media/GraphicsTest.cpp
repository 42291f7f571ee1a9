/*
 * Checks materials, shaders, render settings, image effects, line and trail renderers and pixel
 * buffers, mostly by setting a value and reading it back through another route. Objects and
 * components are made through an engine, and its Frame call drives image effects and trails.
 * Render state, quality level and the shader detail limit are static, and a new engine puts them
 * back to their defaults, which lets tests change them without cleaning up.
 */
#include "platform/graphics/Graphics.h"
#include "platform/core/Engine.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/ImageEffect.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/RenderState.h"
#include "platform/graphics/RenderTexture.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Shader.h"

#include <gtest/gtest.h>

using namespace sky;

namespace {

struct GraphicsFixture : ::testing::Test {
    Engine engine;
};

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(GraphicsFixture, MaterialIsPerRendererCopySharedMaterialIsShared) {
    auto shared = Material::Create("Diffuse");
    auto* a = engine.CreateObject("A")->AddComponent<MeshRenderer>();
    auto* b = engine.CreateObject("B")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    a->sharedMaterial()->SetColor(Color(0, 0, 1, 0.5f));
    EXPECT_EQ(b->sharedMaterial()->color(), Color(0, 0, 1, 0.5f)); // one object, seen by both

    // The first call copies the shared material and puts the copy in the renderer's slot, which is
    // why sharedMaterial() returns it too from then on. Later calls find the copy already there.
    auto own = a->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(a->material(), own); // made once
    EXPECT_EQ(a->sharedMaterial(), own);
    EXPECT_EQ(own->name, "Diffuse (Instance)");
    own->SetColor(Color::Red());
    own->SetFloat("_Progress", 0.5f);
    // Neither the colour nor the new property written to the copy reaches the original, so
    // renderer B is unaffected.
    EXPECT_EQ(shared->color(), Color(0, 0, 1, 0.5f));
    EXPECT_FALSE(shared->HasProperty("_Progress"));
    EXPECT_EQ(b->sharedMaterial(), shared);

    // Sharing again drops the copy; a material given as the renderer's own is not copied again.
    a->SetSharedMaterial(shared);
    // The renderer is back on the shared material, so asking for its own makes a fresh copy.
    EXPECT_NE(a->material(), shared);
    auto given = Material::Create("Diffuse");
    b->SetMaterial(given);
    EXPECT_EQ(b->material(), given);

    auto* empty = engine.CreateObject("C")->AddComponent<MeshRenderer>();
    // With nothing to copy the result is null, not a default material.
    EXPECT_EQ(empty->material(), nullptr);
    EXPECT_TRUE(empty->materials().empty());
}

TEST_F(GraphicsFixture, MaterialProperties) {
    Material m(Shader::Find("Standard"));
    EXPECT_EQ(m.color(), Color::White());
    // Reading a property that was never set gives a default: 0 for a float, and (1, 1) for the
    // texture scale below.
    EXPECT_FLOAT_EQ(m.GetFloat("_Missing"), 0.0f);
    EXPECT_EQ(m.GetTextureScale("_MainTex"), Vector2(1, 1));
    m.SetMainTextureOffset({0.25f, 0});
    m.SetTextureOffset("_BumpMap", {0.5f, 0});
    m.SetVector("_ScreenResolution", {640, 480, 0, 0});
    // The main texture's offset is stored under "_MainTex", so both ways of naming it reach the
    // same value, apart from "_BumpMap".
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vector2(0.25f, 0));
    EXPECT_EQ(m.GetTextureOffset("_BumpMap"), Vector2(0.5f, 0));
    EXPECT_EQ(m.GetVector("_ScreenResolution"), Vector4(640, 480, 0, 0));
    // Building a material from an unknown shader name throws, whereas Shader::Find returns null
    // for one.
    EXPECT_THROW(Material("No/Such/Shader"), std::invalid_argument);

    // Keywords travel with copies; property identifiers stand for their names.
    m.EnableKeyword("PIXELSNAP_ON");
    // Copied while the keyword is on. Turning it off in the source afterwards must not change the
    // copy, so each has its own set.
    Material copy(m);
    m.DisableKeyword("PIXELSNAP_ON");
    EXPECT_TRUE(copy.IsKeywordEnabled("PIXELSNAP_ON"));
    EXPECT_FALSE(m.IsKeywordEnabled("PIXELSNAP_ON"));
    const int id = Shader::PropertyToID("_MixFactor");
    EXPECT_EQ(Shader::PropertyToID("_MixFactor"), id);
    EXPECT_NE(Shader::PropertyToID("_ShineWidth"), id);
    m.SetFloat(id, 0.75f);
    // Written by identifier and read by name. 0.75 has an exact binary form, so plain equality
    // works.
    EXPECT_EQ(m.GetFloat("_MixFactor"), 0.75f);
    EXPECT_EQ(m.GetFloat(id), 0.75f);
    EXPECT_EQ(Shader::PropertyName(-1), "");
}

TEST_F(GraphicsFixture, PropertyBlockOverridesOnlyThatRenderer) {
    auto shared = Material::Create("Standard");
    auto* car = engine.CreateObject("Car")->AddComponent<MeshRenderer>();
    car->SetSharedMaterial(shared);
    EXPECT_EQ(car->displayColor(), Color::White());
    MaterialOverrides block;
    // A renderer without overrides hands back an empty block. The block has to be given back with
    // SetPropertyBlock before the colour set in it shows.
    car->GetPropertyBlock(block);
    EXPECT_TRUE(block.isEmpty());
    block.SetColor("_Color", Color::Green());
    car->SetPropertyBlock(block);
    EXPECT_EQ(car->displayColor(), Color::Green());
    // The override sits on the renderer, so others using this material would still show white.
    EXPECT_EQ(shared->color(), Color::White());
}

TEST_F(GraphicsFixture, RendererBoundsFollowTheTransform) {
    SceneObject* parent = engine.CreateObject("Parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    SceneObject* o = engine.CreateObject("Box", parent);
    o->transform().SetLocalPosition({0, 1, 0});
    o->transform().SetLocalEulerAngles({0, 90, 0});
    auto* r = o->AddComponent<MeshRenderer>();
    // Worked through: the centre (0, 0, 1) turns to (1, 0, 0), the local position makes it (1, 1,
    // 0), the parent's scale (2, 2, 0) and its position (12, 2, 0). The size (1, 2, 4) swaps x and
    // z to (4, 2, 1) and doubles to (8, 4, 2).
    r->localBounds = Bounds({0, 0, 1}, {1, 2, 4});
    Bounds b = r->bounds();
    // Local +Z turns to world +X; the parent's scale doubles everything.
    ExpectNear(b.center, {12, 2, 0});
    ExpectNear(b.size(), {8, 4, 2});
}

TEST_F(GraphicsFixture, ShaderLookupAndLevelOfDetail) {
    EXPECT_NE(Shader::Find("Diffuse"), nullptr);
    EXPECT_EQ(Shader::Find("PostEffect/Nothing"), nullptr);
    Shader* fancy = Shader::Register("Test/Fancy", 800);
    // Registering a known name returns the existing shader and keeps its first level of detail.
    // The 600 limit below shows this: at 800 the shader is over it, at 100 it would not be.
    EXPECT_EQ(Shader::Register("Test/Fancy", 100), fancy);
    // -1 means no limit.
    EXPECT_EQ(Shader::globalMaximumLOD(), -1);
    EXPECT_TRUE(fancy->isSupported());
    Shader::SetGlobalMaximumLOD(600);
    EXPECT_FALSE(fancy->isSupported());
    EXPECT_TRUE(Shader::Find("Diffuse")->isSupported());
}

TEST_F(GraphicsFixture, RenderStateAndQualityLevelsStartFreshPerEngine) {
    EXPECT_FALSE(RenderState::fog());
    RenderState::SetFog(true);
    RenderState::SetFogMode(FogMode::Linear);
    RenderState::SetFogEndDistance(325);
    EXPECT_TRUE(RenderState::fog());
    EXPECT_FLOAT_EQ(RenderState::fogEndDistance(), 325);

    EXPECT_EQ(QualityLevels::names().size(), 10u);
    EXPECT_EQ(QualityLevels::GetQualityLevel(), 9);
    std::vector<int> seen;
    // Records the level after each real change. Setting 7 twice gives one entry, 42 is cut down to
    // the last index 9, "Low" is index 6, and the unknown name adds nothing: 7, 9, 6.
    QualityLevels::levelChanged().Add([&](int l) { seen.push_back(l); });
    QualityLevels::SetQualityLevel(7, true);
    EXPECT_EQ(QualityLevels::currentName(), "Mid");
    QualityLevels::SetQualityLevel(7, true); // no change, no event
    QualityLevels::SetQualityLevel(42);
    EXPECT_EQ(QualityLevels::GetQualityLevel(), 9);
    EXPECT_TRUE(QualityLevels::SetQualityLevel("Low"));
    EXPECT_FALSE(QualityLevels::SetQualityLevel("Nonexistent"));
    EXPECT_EQ(seen, (std::vector<int>{7, 9, 6}));
    QualityLevels::SetNames({"Only"});
    // The current level was 6, which no longer exists in a list of one, so it drops to 0. An empty
    // list would leave no valid level and is refused.
    EXPECT_EQ(QualityLevels::GetQualityLevel(), 0);
    EXPECT_THROW(QualityLevels::SetNames({}), std::invalid_argument);
}

// Uses no fixture because it needs two engines in turn. The inner scope destroys the first before
// the second is built.
TEST(GraphicsEngineTest, SettingsDoNotLeakIntoTheNextEngine) {
    {
        Engine first;
        RenderState::SetFog(true);
        QualityLevels::SetQualityLevel(6);
        Shader::SetGlobalMaximumLOD(600);
    }
    Engine second;
    EXPECT_FALSE(RenderState::fog());
    EXPECT_EQ(QualityLevels::GetQualityLevel(), 9);
    EXPECT_EQ(Shader::globalMaximumLOD(), -1);
}

// Counts its calls and passes the image through a material, as full-screen effects do.
struct CountingEffect : ImageEffect {
    int calls = 0;
    int lastWidth = 0;
    // A member, so that its address stays the same across frames and can be compared with the last
    // material blitted.
    Material mat{Shader::Find("Unlit/Color")};
    void OnRenderImage(RenderTexture& src, RenderTexture& dst) override {
        ++calls;
        lastWidth = src.width();
        Graphics::Blit(src, dst, &mat);
    }
};

TEST_F(GraphicsFixture, ImageEffectRunsEachRenderedFrame) {
    SceneObject* camObj = engine.CreateObject("Cam");
    auto* cam = camObj->AddComponent<Camera>();
    auto* fx = camObj->AddComponent<CountingEffect>();
    // Half of the 1920 pixel screen: the effect receives an image of the camera's own 960 pixels,
    // not the full screen.
    cam->rect = Rect(0, 0, 0.5f, 1);
    engine.Frame(0.02f);
    engine.Frame(0.02f);
    EXPECT_EQ(fx->calls, 2);
    EXPECT_EQ(fx->lastWidth, 960);
    EXPECT_EQ(Graphics::blitCount(), 2);
    EXPECT_EQ(Graphics::lastBlitMaterial(), &fx->mat);
    // Either switch is enough to stop the effect: first it is off while the camera is on, then the
    // other way round. The count stays at 2 through both frames.
    fx->SetEnabled(false);
    engine.Frame(0.02f);
    cam->SetEnabled(false);
    fx->SetEnabled(true);
    engine.Frame(0.02f);
    EXPECT_EQ(fx->calls, 2);
}

TEST_F(GraphicsFixture, LineRendererPointsAndBounds) {
    SceneObject* o = engine.CreateObject("Laser");
    o->transform().SetPosition({0, 0, 5});
    auto* line = o->AddComponent<LineRenderer>();
    line->style.startWidth = line->style.endWidth = 0.2f;
    // The new points start at the origin, so setting index 1 alone gives a line from (0, 0, 0) to
    // (4, 0, 0).
    line->SetPositionCount(2);
    line->SetPosition(1, {4, 0, 0});
    line->SetPosition(7, {1, 1, 1}); // out of range: ignored
    EXPECT_EQ(line->GetPosition(1), Vector3(4, 0, 0));
    // Half the width, 0.1, is added on each side. The object's z of 5 plays no part because the
    // points are taken as world positions until useWorldSpace is cleared.
    ExpectNear(line->bounds().min(), {-0.1f, -0.1f, -0.1f});
    line->useWorldSpace = false;
    ExpectNear(line->bounds().max(), {4.1f, 0.1f, 5.1f});
    line->SetPositionCount(0);
    EXPECT_EQ(line->positionCount(), 0);
    // Without points there is no padding either, so the size is exactly zero.
    EXPECT_EQ(line->bounds().size(), Vector3(0));
}

TEST_F(GraphicsFixture, TrailRecordsMovementAndForgetsOldPoints) {
    SceneObject* o = engine.CreateObject("Missile");
    auto* trail = o->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.5f;
    // Moves 0.3 a frame, so every second position is at least 0.5 from the last one kept. The run
    // is short enough that the first point has not yet aged past 0.5 seconds.
    for (int i = 0; i < 5; ++i) {
        o->transform().SetPosition({0, 0, i * 0.3f});
        engine.Frame(0.1f);
    }
    // Points at 0, 0.6 and 1.2: the others were closer than the minimum distance.
    ASSERT_EQ(trail->positionCount(), 3);
    EXPECT_NEAR(trail->GetPosition(2).z, 1.2f, 1e-5f);
    trail->emitting = false;
    // Six frames make 0.6 seconds, longer than the trail time of 0.5, so even the newest point
    // expires.
    for (int i = 0; i < 6; ++i)
        engine.Frame(0.1f);
    EXPECT_EQ(trail->positionCount(), 0);

    // A trail that fades out while standing still can take its object with it.
    SceneObject* spark = engine.CreateObject("Spark");
    spark->AddComponent<TrailRenderer>()->autodestruct = true;
    Ref<SceneObject> ref(spark);
    // The reference turns false once the object is gone, which ends the loop early. The cap of 60
    // frames makes a spark that never dies fail the test and not hang it.
    for (int i = 0; i < 60 && ref; ++i)
        engine.Frame(0.1f);
    EXPECT_FALSE(ref);
}

TEST(RenderTextureTest, PixelsAndCopies) {
    EXPECT_THROW(RenderTexture(0, 4), std::invalid_argument);
    RenderTexture src(2, 2, true);
    src.SetPixel(1, 0, {255, 0, 0, 255});
    src.SetPixel(5, 5, {1, 2, 3, 4}); // outside: ignored
    EXPECT_EQ(src.GetPixel(-1, 0), (Color32{0, 0, 0, 0}));
    RenderTexture big(4, 4);
    // Without the third argument a texture has no pixel storage until something is copied into it.
    EXPECT_FALSE(big.hasPixels());
    big.CopyFrom(src);
    // Going from 2x2 to 4x4, each source pixel covers a 2x2 block: (3, 1) reads source (1, 0), the
    // red one, and (1, 1) reads (0, 0), which was never set.
    EXPECT_EQ(big.GetPixel(3, 1), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(big.GetPixel(1, 1), (Color32{0, 0, 0, 0}));
    // 0.5 * 255 = 127.5 rounds up to 128, and the 2 is held to 1 and gives 255.
    EXPECT_EQ(Color32::From(Color(1, 0.5f, 0, 2)), (Color32{255, 128, 0, 255}));
}

} // namespace
