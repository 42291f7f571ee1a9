/*
 * Renders small scenes, captures them as images and checks single pixels. The fixture puts one
 * tagged camera over a black background on a 160 by 90 screen, and tests add coloured boxes whose
 * place, layer or enabled state decides what a pixel should show. Captures go either to a PNG that
 * is read back or straight to a texture, and image effects on the camera have already been applied
 * to the result.
 */
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/FrameCapture.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/ImageEffect.h"
#include "platform/graphics/ImageFile.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Screen.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace sky;

namespace {

struct ScreenshotFixture : ::testing::Test {
    Engine engine;
    std::filesystem::path dir = std::filesystem::path(SKYLINE_TEST_TMP) / "media";
    Camera* cam = nullptr;
    void SetUp() override {
        std::filesystem::create_directories(dir);
        // Keeps captures small and puts the centre at pixel (80, 45), which the tests below rely
        // on.
        Screen::SetResolution(160, 90);
        SceneObject* c = engine.CreateObject("Main Camera");
        c->SetTag("MainCamera");
        cam = c->AddComponent<Camera>();
        // A plain black background makes an undrawn pixel exactly (0, 0, 0, 255).
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = Color::Black();
    }
    // The box gets no mesh, only local bounds, and these are what is drawn. The size is the full
    // extent, centred on pos.
    MeshRenderer* Box(const Vector3& pos, const Color& color, const Vector3& size = Vector3(2)) {
        SceneObject* o = engine.CreateObject("Box");
        o->transform().SetPosition(pos);
        auto* r = o->AddComponent<MeshRenderer>();
        r->localBounds = Bounds(Vec3::zero, size);
        auto m = Material::Create("Diffuse");
        m->SetColor(color);
        r->SetSharedMaterial(m);
        return r;
    }
};

TEST_F(ScreenshotFixture, RedBoxInFrontShowsRedAtTheCentre) {
    // Created before the blue wall, so drawing in order of creation alone would let the wall cover
    // it. The red centre shows that depth decides.
    Box({0, 0, 10}, Color::Red());
    Box({0, 0, -10}, Color::Green());                   // behind the camera: not drawn
    Box({0, 0, 20}, Color::Blue(), Vector3(30, 30, 1)); // further away: hidden behind the red box
    std::string path = (dir / "red.png").string();
    ASSERT_TRUE(FrameCapture::CaptureScreenshot(path));
    auto image = ImageFile::ReadPng(path);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 160);
    EXPECT_EQ(image->height(), 90);
    EXPECT_EQ(image->GetPixel(80, 45), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(image->GetPixel(80, 80).b, 255); // the blue wall shows around the box
    EXPECT_EQ(image->GetPixel(80, 80).g, 0);
}

TEST_F(ScreenshotFixture, SuperSizeLayersAndDisabledRenderers) {
    // Nearer than the green box, so it would hide it if disabled renderers were drawn.
    Box({0, 0, 10}, Color::Red())->SetEnabled(false);
    MeshRenderer* hidden = Box({0, 0, 12}, Color::Green());
    hidden->sceneObject()->SetLayer(5);
    // Clears bit 5 and leaves the other layers on, so the green box drops out and the centre is
    // background.
    cam->cullingMask = ~(1 << 5);
    auto image = FrameCapture::CaptureScreenshotAsTexture(2);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 320);
    // At twice the size the image is 320 by 180, and its centre moves to (160, 90).
    EXPECT_EQ(image->GetPixel(160, 90), (Color32{0, 0, 0, 255}));
    cam->cullingMask = Camera::EverythingMask;
    // A factor of 0 is treated as 1 and gives the plain screen size.
    image = FrameCapture::CaptureScreenshotAsTexture(0);
    EXPECT_EQ(image->width(), 160);
    EXPECT_EQ(image->GetPixel(80, 45), (Color32{0, 255, 0, 255}));
}

TEST_F(ScreenshotFixture, BoxCrossingTheNearPlaneIsClipped) {
    // The camera sits inside the box's depth range; only the part in front may be drawn.
    Box({0, 0, 0}, Color::Red(), Vector3(0.2f, 0.2f, 4));
    auto image = FrameCapture::CaptureScreenshotAsTexture();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetPixel(80, 45).r, 255);
    EXPECT_EQ(image->GetPixel(2, 2), (Color32{0, 0, 0, 255}));
}

struct Invert : ImageEffect {
    void OnRenderImage(RenderTexture& src, RenderTexture& dst) override {
        // Fills dst first, as the loop then inverts it in place. Alpha is kept, so the image stays
        // opaque.
        Graphics::Blit(src, dst);
        for (auto& p : dst.pixels())
            p = {uint8_t(255 - p.r), uint8_t(255 - p.g), uint8_t(255 - p.b), p.a};
    }
};

TEST_F(ScreenshotFixture, ImageEffectsShapeTheScreenshot) {
    cam->sceneObject()->AddComponent<Invert>();
    Box({0, 0, 10}, Color::Red());
    auto image = FrameCapture::CaptureScreenshotAsTexture();
    ASSERT_TRUE(image);
    // Red (255, 0, 0) inverts to (0, 255, 255).
    EXPECT_EQ(image->GetPixel(80, 45), (Color32{0, 255, 255, 255}));
}

TEST_F(ScreenshotFixture, FailuresAreReported) {
    LogCapture log;
    // The missing folder is not created: the call returns false and logs one error.
    EXPECT_FALSE(FrameCapture::CaptureScreenshot((dir / "no-such-dir" / "x.png").string()));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    // Without an enabled camera there is nothing to capture, which logs the second error.
    cam->SetEnabled(false);
    EXPECT_FALSE(FrameCapture::CaptureScreenshot((dir / "none.png").string()));
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_FALSE(ImageFile::ReadPng((dir / "missing.png").string()));
}

} // namespace
