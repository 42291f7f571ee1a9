/*
 * Checks where layout groups and fitters put rectangles, using groups anchored at the screen
 * origin at a scale of 1, so expected numbers are plain pixels. Each test builds a group with
 * children, sets the layout fields, runs frames so that the layout is applied, and then reads the
 * resulting rectangles. Screen y runs upwards, so a child at the top of a group has the largest y.
 */
#include "UITestSupport.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/LayoutGroup.h"

using namespace sky;
using namespace uitest;

namespace {

class LayoutTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        Screen::SetResolution(800, 600); // scale 1: units are pixels
    }
    // A group rectangle with its lower-left corner at the screen origin.
    SceneObject* Group(Vector2 size) {
        // The five values are the two anchors, the pivot, the position and the size. With the
        // first four at zero, the group's corner sits on the origin and its children's screen
        // positions can be read as positions in the group.
        return Place("group", canvasObject, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, size})->sceneObject();
    }
    // Children start centred in the parent with the given sizes. A layout group replaces that
    // position, so a child it leaves alone can be recognised by still being in the middle.
    std::vector<RectTransform*> Children(SceneObject* parent, const std::vector<Vector2>& sizes) {
        std::vector<RectTransform*> out;
        for (size_t i = 0; i < sizes.size(); ++i)
            out.push_back(Place("c" + std::to_string(i), parent,
                                {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, sizes[i]}));
        return out;
    }
};

TEST_F(LayoutTest, HorizontalGroupPlacesChildrenByAlignmentExpansionAndControl) {
    // The children and gaps take 130 of the 280 inside the padding, leaving 150. Packed left, they
    // start at 10, 65 and 100. Centred, they begin 75 further right, at 85. Expanded, each slot
    // grows by 50, so they start at 10, 115 and 200. With controlled widths the flexible middle
    // child takes all 150 and becomes 180 wide, which pushes the last one to 250.
    struct Case {
        const char* name;
        TextAnchor alignment;
        bool expandWidth;
        bool controlWidth;
        std::vector<Rect> expected;
    };
    // Group 300 x 100, padding 10 left and right, 5 top and bottom, spacing 5; children 50x20, 30x20, 40x40.
    const Case cases[] = {
        {"packed top-left",
         TextAnchor::UpperLeft,
         false,
         false,
         {{10, 75, 50, 20}, {65, 75, 30, 20}, {100, 55, 40, 40}}},
        {"packed centred",
         TextAnchor::MiddleCenter,
         false,
         false,
         {{85, 40, 50, 20}, {140, 40, 30, 20}, {175, 30, 40, 40}}},
        {"slots expanded",
         TextAnchor::UpperLeft,
         true,
         false,
         {{10, 75, 50, 20}, {115, 75, 30, 20}, {200, 55, 40, 40}}},
        // Controlled widths come from the hints: preferred 50, 30, 40 and the middle one flexible.
        {"widths controlled",
         TextAnchor::UpperLeft,
         false,
         true,
         {{10, 75, 50, 20}, {65, 75, 180, 20}, {250, 55, 40, 40}}},
    };
    for (auto& c : cases) {
        auto* group = Group(Vector2(300, 100));
        auto* layout = group->AddComponent<HorizontalLayoutGroup>();
        layout->padding = {10, 10, 5, 5};
        layout->spacing = 5;
        layout->childAlignment = c.alignment;
        layout->childForceExpandWidth = c.expandWidth;
        layout->childForceExpandHeight = false;
        layout->childControlWidth = c.controlWidth;
        auto kids = Children(group, {{50, 20}, {30, 20}, {40, 40}});
        const float preferred[] = {50, 30, 40};
        for (int i = 0; i < 3; ++i) {
            auto* e = kids[i]->sceneObject()->AddComponent<LayoutElement>();
            e->preferredWidth = preferred[i];
            // The flexible hint is present in all cases but changes the result only where the
            // group controls widths; elsewhere the middle child stays 30 wide.
            if (i == 1) e->flexibleWidth = 1;
        }
        Frames();
        for (int i = 0; i < 3; ++i) {
            Rect r = kids[i]->screenRect();
            const Rect& x = c.expected[i];
            EXPECT_NEAR(r.x, x.x, 1e-3f) << c.name << " child " << i;
            EXPECT_NEAR(r.y, x.y, 1e-3f) << c.name << " child " << i;
            EXPECT_NEAR(r.width, x.width, 1e-3f) << c.name << " child " << i;
            EXPECT_NEAR(r.height, x.height, 1e-3f) << c.name << " child " << i;
        }
        // Each case builds its own group, so the old one is destroyed and given frames to go
        // before the next is placed.
        Destroy(group);
        Frames();
    }
}

TEST_F(LayoutTest, VerticalGroupSkipsInactiveAndIgnoredChildren) {
    auto* group = Group(Vector2(100, 300));
    auto* layout = group->AddComponent<VerticalLayoutGroup>();
    layout->spacing = 5;
    layout->childForceExpandHeight = false;
    layout->childForceExpandWidth = false;
    auto kids = Children(group, {{100, 50}, {100, 40}, {100, 30}, {100, 20}});
    kids[1]->sceneObject()->SetActive(false);
    kids[2]->sceneObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
    Frames();
    // The first child hangs from the top of the group: 300 minus its height of 50.
    EXPECT_NEAR(kids[0]->screenRect().y, 250.0f, 1e-3f);
    // With the two children between them skipped, this one starts 5 below 250 and is 20 high, so
    // its lower edge is at 225. Counting either skipped child would push it further down.
    EXPECT_NEAR(kids[3]->screenRect().y, 225.0f, 1e-3f) << "placed right under the first";
    // Its height of 30 is centred in the group's 300, giving 150 minus 15.
    EXPECT_NEAR(kids[2]->screenRect().y, 135.0f, 1e-3f) << "an ignored child keeps its place";
}

// Five 50 by 50 cells in two columns make three rows, with steps of 60 between cells. From the
// upper left, the rows' lower edges are at 150, 90 and 30.
TEST_F(LayoutTest, GridFillsRowsFromItsStartCorner) {
    auto* group = Group(Vector2(200, 200));
    auto* grid = group->AddComponent<GridLayoutGroup>();
    grid->cellSize = Vector2(50, 50);
    grid->spacing = Vector2(10, 10);
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    auto kids = Children(group, std::vector<Vector2>(5, Vector2(10, 10)));
    Frames();
    const Vector2 upperLeft[] = {{0, 150}, {60, 150}, {0, 90}, {60, 90}, {0, 30}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Vector2(kids[i]->screenRect().position()), upperLeft[i]) << "child " << i;
        // The children were created 10 by 10; the grid imposes its cell size.
        EXPECT_EQ(kids[i]->rect().size(), Vector2(50, 50));
    }
    // The start corner reverses the filling order inside the 110 by 170 block of cells, which
    // itself stays at the top left of the group. The first child therefore goes to (60, 30) and
    // the fifth, alone in the third row, to (60, 150).
    grid->startCorner = GridLayoutGroup::Corner::LowerRight;
    Frames();
    EXPECT_EQ(kids[0]->screenRect().position(), Vector2(60, 30));
    EXPECT_EQ(kids[4]->screenRect().position(), Vector2(60, 150));
    // Three rows of 50 with two gaps of 10 make 170 along the vertical axis.
    EXPECT_FLOAT_EQ(grid->ContentSizes(1).preferred, 170.0f);
}

TEST_F(LayoutTest, ContentSizeFitterGrowsWithTheGroupsContent) {
    auto* content = Group(Vector2(100, 10));
    auto* layout = content->AddComponent<VerticalLayoutGroup>();
    layout->spacing = 5;
    layout->childForceExpandHeight = false;
    content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Children(content, {{100, 50}, {100, 30}});
    Frames();
    // The group was created 10 high; the fitter sets 50 + 5 + 30.
    EXPECT_FLOAT_EQ(content->GetComponent<RectTransform>()->rect().height, 85.0f);
    // Adding a child to a finished layout must trigger a new one: another gap of 5 and a height of
    // 20 raise 85 to 110.
    Children(content, {{100, 20}});
    Frames();
    EXPECT_FLOAT_EQ(content->GetComponent<RectTransform>()->rect().height, 110.0f);
}

TEST_F(LayoutTest, AspectRatioFitterFitsOrEnvelopsItsParent) {
    auto* parent = Group(Vector2(400, 200));
    auto* rt = Place("picture", parent, {});
    auto* fitter = rt->sceneObject()->AddComponent<AspectRatioFitter>();
    fitter->aspectRatio = 1.0f;
    fitter->aspectMode = AspectRatioFitter::AspectMode::FitInParent;
    Frames();
    // The largest square inside 400 by 200 has a side of 200 and is centred, which leaves 100 on
    // either side.
    EXPECT_EQ(rt->screenRect(), Rect(100, 0, 200, 200));
    fitter->aspectMode = AspectRatioFitter::AspectMode::EnvelopeParent;
    Frames();
    // The smallest square that covers the parent has a side of 400, so it sticks out 100 below and
    // 100 above.
    EXPECT_EQ(rt->screenRect(), Rect(0, -100, 400, 400));
    fitter->aspectMode = AspectRatioFitter::AspectMode::WidthControlsHeight;
    fitter->aspectRatio = 2.0f;
    Frames();
    // The width is still 400 here, and a ratio of 2 makes the height half of it.
    EXPECT_FLOAT_EQ(rt->rect().height, 200.0f);
}

} // namespace
