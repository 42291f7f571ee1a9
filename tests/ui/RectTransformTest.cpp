/*
 * Checks how rectangles are placed, sized and hit-tested under the scaled canvas that the shared
 * fixture builds. Each test places rectangles through the fixture's helper, changes the screen, a
 * parent, a transform or the canvas, and compares the result with numbers worked out by hand.
 * Layout is in canvas units while screen rectangles are in pixels, so expected values depend on
 * the scale, which is screen width divided by 800. Several tests read results without running a
 * frame in between, so layout has to be current as soon as it is queried.
 */
#include "UITestSupport.h"

#include "platform/core/SceneObject.h"

using namespace sky;
using namespace uitest;

namespace {

// The checks are non-fatal, so one wrong rectangle reports each side that is off, labelled with
// the text in what.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

class RectTransformTest : public UITest {};

TEST_F(RectTransformTest, AnchorsAndPivotsPlaceRectsAtTwoScreenSizes) {
    // Reference 800 x 600; the canvas scale follows the screen width.
    struct Case {
        const char* name;
        // Braces fill this in the order anchorMin, anchorMax, pivot, position, size. Where the
        // anchors are apart, size is added to the span between them: the stretched case gets 800 -
        // 40 = 760 by 600 - 100 = 500.
        Placement placement;
        Rect atReference; // screen rectangle at 800 x 600 (scale 1)
    };
    const Case cases[] = {
        {"centred", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}}, {350, 275, 100, 50}},
        {"top-right corner", {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}}, {690, 530, 100, 50}},
        {"bottom-left pivot", {{0, 0}, {0, 0}, {0, 0}, {30, 40}, {60, 60}}, {30, 40, 60, 60}},
        {"stretched with margins", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -100}}, {20, 50, 760, 500}},
        {"bottom strip", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 80}}, {0, 10, 800, 80}},
    };
    std::vector<RectTransform*> rects;
    // The rectangles are placed once, at the fixture's 1600 x 1200, and reused for both sizes
    // below, so they must follow each change of resolution.
    for (auto& c : cases)
        rects.push_back(Place(c.name, canvasObject, c.placement));

    for (float scale : {1.0f, 2.0f}) {
        Screen::SetResolution(static_cast<int>(800 * scale), static_cast<int>(600 * scale));
        Frames();
        for (size_t i = 0; i < rects.size(); ++i) {
            const Rect& r = cases[i].atReference;
            // Position and size both scale: the top-right case, (690, 530, 100, 50) at scale 1,
            // becomes (1380, 1060, 200, 100) at scale 2.
            ExpectRect(rects[i]->screenRect(),
                       Rect(r.x * scale, r.y * scale, r.width * scale, r.height * scale),
                       std::string(cases[i].name) + " at scale " + std::to_string(scale));
        }
    }
}

TEST_F(RectTransformTest, WiderScreenKeepsAnchorsToItsEdges) {
    // 1600 x 600 at a width match: scale 2, so the canvas is 800 x 300 units; corners stay on the edges.
    Screen::SetResolution(1600, 600);
    auto* corner = Place("corner", canvasObject, {{1, 0}, {1, 0}, {1, 0}, {0, 0}, {50, 50}});
    // The 50-unit square is 100 pixels wide at scale 2, and its pivot sits on the right edge: 1600
    // - 100 = 1500.
    ExpectRect(corner->screenRect(), Rect(1500, 0, 100, 100), "bottom-right corner");
    EXPECT_NEAR(canvasObject->GetComponent<RectTransform>()->rect().height, 300.0f, 1e-3f);
}

TEST_F(RectTransformTest, NestedRectsFollowTheirParentsSize) {
    auto* panel = Place("panel", canvasObject, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100}});
    // Anchored to the middle of the panel's right edge, which is (300, 150) on screen. Five units
    // inward puts the child's right edge at 295, so it starts at 275, and half its height below
    // 150 gives 140.
    auto* child = Place("child", panel->sceneObject(), {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-5, 0}, {20, 20}});
    Screen::SetResolution(800, 600);
    ExpectRect(child->screenRect(), Rect(275, 140, 20, 20), "before the parent grows");
    // The panel's pivot is its lower-left corner, so it grows to the right only. Its right edge
    // moves from 300 to 400 and takes the child along by 100, with the anchored position
    // unchanged.
    panel->SetSizeDelta(Vector2(300, 100));
    ExpectRect(child->screenRect(), Rect(375, 140, 20, 20), "after the parent grows");
    EXPECT_EQ(child->anchoredPosition(), Vector2(-5, 0));
}

TEST_F(RectTransformTest, MovingTheTransformByHandMovesTheAnchoredPosition) {
    Screen::SetResolution(800, 600);
    auto* panel = Place("panel", canvasObject, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 200}});
    auto* child = Place("child", panel->sceneObject(), {{0, 0}, {0, 0}, {0.5f, 0.5f}, {50, 50}, {20, 20}});
    Vector3 local = child->sceneObject()->transform().localPosition();
    // Moving relative to the position just read keeps the test independent of where local space
    // has its origin: (50, 50) shifted by (10, -5) must read back as (60, 45).
    child->sceneObject()->transform().SetLocalPosition(local + Vector3(10, -5, 0));
    EXPECT_EQ(child->anchoredPosition(), Vector2(60, 45));
    // The hand-set offset survives a change of the parent's size.
    panel->SetSizeDelta(Vector2(400, 400));
    // The centre stays at (60, 45) because the child is anchored to the corner that does not move;
    // half of its 20 units comes off each coordinate.
    ExpectRect(child->screenRect(), Rect(50, 35, 20, 20), "after the parent resized");
}

TEST_F(RectTransformTest, OffsetsAndEdgeInsets) {
    Screen::SetResolution(800, 600);
    auto* rt = Place("rt", canvasObject, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    // With anchors on the parent's corners, the offsets are the distances of the rectangle's own
    // corners from them. That leaves 800 - 10 - 30 = 760 by 600 - 20 - 40 = 540.
    rt->SetOffsetMin(Vector2(10, 20));
    rt->SetOffsetMax(Vector2(-30, -40));
    ExpectRect(rt->screenRect(), Rect(10, 20, 760, 540), "offsets");
    EXPECT_EQ(rt->offsetMin(), Vector2(10, 20));
    EXPECT_EQ(rt->offsetMax(), Vector2(-30, -40));

    // The top edge lands at 600 - 15 = 585 and the bottom 100 lower, at 485. The horizontal
    // offsets set above must survive.
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 15, 100);
    ExpectRect(rt->screenRect(), Rect(10, 485, 760, 100), "inset from the top");
    // Takes the wanted width itself, not a difference from the 800-unit span of the anchors.
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
    EXPECT_NEAR(rt->rect().width, 300.0f, 1e-3f);
}

TEST_F(RectTransformTest, RotatedRectConvertsScreenPointsInItsOwnSpace) {
    Screen::SetResolution(800, 600);
    auto* rt = Place("diamond", canvasObject, {{0, 0}, {0, 0}, {0.5f, 0.5f}, {400, 300}, {100, 100}});
    rt->sceneObject()->transform().SetLocalEulerAngles(Vector3(0, 0, 45));
    Vector2 local;
    // Fatal on failure, because the checks below read local. Half the diagonal of a 100-unit
    // square is 70.71, so this point is the diamond's top corner.
    ASSERT_TRUE(rt->ScreenPointToLocalPoint(Vector2(400, 300 + 70.71068f), local));
    EXPECT_NEAR(local.x, 50.0f, 1e-2f); // straight up on screen is the local diagonal
    EXPECT_NEAR(local.y, 50.0f, 1e-2f);
    // A point inside the unrotated square's corner lies outside the diamond.
    EXPECT_FALSE(rt->ContainsScreenPoint(Vector2(445, 345)));
    // Sixty pixels up turns back to about (42.4, 42.4), within the half size of 50. The point
    // before it, 45 right and 45 up, turns back to about (63.6, 0) and falls outside.
    EXPECT_TRUE(rt->ContainsScreenPoint(Vector2(400, 360)));
    Vector2 back = rt->LocalPointToScreen(local);
    EXPECT_NEAR(back.x, 400.0f, 1e-2f);
    EXPECT_NEAR(back.y, 370.71068f, 1e-2f);
}

TEST_F(RectTransformTest, RectSeenEdgeOnHasNoLocalPoint) {
    // Default placement centres the rectangle, at (800, 600) on the fixture's 1600 x 1200 screen.
    // Turned by 90 degrees its plane runs along the line of sight, so even a point at its centre
    // has no single local point.
    auto* rt = Place("edge", canvasObject, {});
    rt->sceneObject()->transform().SetLocalEulerAngles(Vector3(0, 90, 0));
    Vector2 local;
    EXPECT_FALSE(rt->ScreenPointToLocalPoint(Vector2(800, 600), local));
    EXPECT_FALSE(rt->ContainsScreenPoint(Vector2(800, 600)));
}

} // namespace

namespace {

// Rectangles and canvases keep their parent, canvas and scaler cached: every change of the hierarchy must
// reach those caches.
TEST_F(RectTransformTest, LayoutFollowsReparentingAndCanvasChanges) {
    auto* wide = Place("wide", canvasObject, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 100}});
    auto* narrow = Place("narrow", canvasObject, {{0, 0}, {0, 0}, {0, 0}, {0, 200}, {100, 100}});
    auto* fill = Place("fill", wide->sceneObject(), {{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}});
    Frames();
    EXPECT_NEAR(fill->rect().width, 400.0f, 1e-3f);
    // Passing false keeps the layout values instead of the place on screen, so fill stretches over
    // its new parent. Its width is read before a frame runs.
    fill->sceneObject()->SetParent(narrow->sceneObject(), false);
    EXPECT_EQ(fill->parentRect(), narrow);
    EXPECT_NEAR(fill->rect().width, 100.0f, 1e-3f);
    Frames();
    ExpectRect(fill->screenRect(), Rect(0, 400, 200, 200), "moved under the narrow panel");

    // The scaler goes and comes back: the canvas is sized by its own factor meanwhile.
    RectTransform* root = canvasObject->GetComponent<RectTransform>();
    EXPECT_NEAR(root->rect().width, 800.0f, 1e-3f);
    // Destroyed at once, not at the end of a frame, since the next line already expects one unit
    // per pixel.
    engine.DestroyImmediate(canvasObject->GetComponent<CanvasScale>());
    EXPECT_NEAR(root->rect().width, 1600.0f, 1e-3f);
    // Only the mode is set, so the new scaler's default reference size must also give scale 2
    // here.
    canvasObject->AddComponent<CanvasScale>()->uiScaleMode = CanvasScale::ScaleMode::ScaleWithScreenSize;
    EXPECT_NEAR(root->rect().width, 800.0f, 1e-3f);

    // Under another root canvas the rectangle belongs to that one.
    auto* otherObject = SceneObject::Create("Other");
    auto* other = otherObject->AddComponent<Canvas>();
    // Only narrow is moved; fill below it must find the new canvas too.
    narrow->sceneObject()->SetParent(otherObject, false);
    EXPECT_EQ(fill->canvas(), other);
    EXPECT_TRUE(other->isRootCanvas());
    otherObject->SetParent(canvasObject, false);
    EXPECT_FALSE(other->isRootCanvas());
    EXPECT_EQ(other->rootCanvas(), canvas);
}

} // namespace
