/*
 * Follows hand-linked nodes through curing and baking to a list of map points, and then a map
 * through its JSON text. The fixture keeps the nodes it makes in one list. Bake first cures that
 * list, which repairs the links in place and adds missing back links, and then hands it to the
 * baker. Tests that look at one of the two steps alone call it directly. The last fixture test
 * edits links through the manager and the click tools instead.
 */
#include "city/Node.h"
#include "city/RoadMap.h"
#include "city/RoadMapPreprocessor.h"
#include "city/TrafficManager.h"
#include "city/TrafficNodeClick.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace sky;

namespace {

class BakeTest : public ::testing::Test {
protected:
    // Appends the node to the fixture's list, so the order of the calls is the order in which the
    // baker is given the nodes.
    Node* MakeNode(const std::string& name, const Vector3& at, int lanes = 1, float limit = Mathf::Infinity) {
        SceneObject* o = SceneObject::Create(name);
        o->transform().SetPosition(at);
        Node* n = o->AddComponent<Node>();
        n->LineCount = lanes;
        n->SpeedLimit = limit;
        nodes.push_back(n);
        return n;
    }
    std::vector<RoadMapPoint> Bake() {
        RoadMapPreprocessor::CureNodes(nodes);
        return baker->PrebuildRoadPoints(nodes);
    }

    // Members are built in the order they are declared, so the engine exists before Baker is
    // created; keep it above the other two.
    Engine engine;
    RoadMapPreprocessor* baker = SceneObject::Create("Baker")->AddComponent<RoadMapPreprocessor>();
    std::vector<Node*> nodes;
};

float Length(const std::vector<RoadMapPoint>& points, int a, const RoadMapLink& l) {
    return glm::length(points[static_cast<size_t>(l.index)].Point - points[static_cast<size_t>(a)].Point);
}

TEST_F(BakeTest, CureNodesDropsBrokenLinksAndMirrorsTheRest) {
    Node* a = MakeNode("A", {0, 0, 0});
    Node* b = MakeNode("B", {10, 0, 0});
    Node* c = MakeNode("C", {20, 0, 0});
    Node* gone = MakeNode("Gone", {30, 0, 0});
    // One good link, a null, a link to itself, one to a node about to be destroyed, and another
    // good link.
    a->NodeLinks = {{b, 2.0f}, {nullptr, 1.0f}, {a, 1.0f}, {gone, 1.0f}, {c, 4.0f}};
    c->NodeLinks = {{a, 7.0f}}; // already mutual: keeps its own spacer
    // Gone was made last, so this takes it off the list before its object dies; only A's link
    // still refers to it.
    nodes.pop_back();
    engine.DestroyImmediate(gone->sceneObject());

    RoadMapPreprocessor::CureNodes(nodes);

    ASSERT_EQ(a->NodeLinks.size(), 2u);
    EXPECT_EQ(a->NodeLinks[0].Link.Get(), b);
    EXPECT_EQ(a->NodeLinks[1].Link.Get(), c);
    ASSERT_EQ(b->NodeLinks.size(), 1u);
    EXPECT_EQ(b->NodeLinks[0].Link.Get(), a);
    // B had no link of its own, so its back link copies the width A gave, 2.
    EXPECT_FLOAT_EQ(b->NodeLinks[0].SpacerLineWidth, 2.0f);
    ASSERT_EQ(c->NodeLinks.size(), 1u);
    EXPECT_FLOAT_EQ(c->NodeLinks[0].SpacerLineWidth, 7.0f);
    // The width is read from the asking node's own link: A answers 4 although C holds 7. A node it
    // has no link to gives 0.
    EXPECT_FLOAT_EQ(a->GetSpaceLineWidthToNode(c), 4.0f);
    EXPECT_FLOAT_EQ(a->GetSpaceLineWidthToNode(MakeNode("D", {})), 0.0f);
}

TEST_F(BakeTest, BakesReachableNodesDepthFirstWithLimitsAndLanes) {
    // A - B - C, with D hanging off A; only A is handed in, the rest is reached through the links.
    Node* a = MakeNode("A", {0, 0, 0}, 2, 40.0f);
    Node* b = MakeNode("B", {0, 0, 20});
    Node* c = MakeNode("C", {0, 0, 40});
    Node* d = MakeNode("D", {20, 0, 0});
    a->NodeLinks = {{b, 1.0f}, {d, 0.5f}};
    b->NodeLinks = {{c, 1.0f}};
    // All four are cured, not only A: C and D have no links yet, and the baker throws on a link to
    // a node without any.
    RoadMapPreprocessor::CureNodes(nodes);
    std::vector<Node*> only = {a};
    std::vector<RoadMapPoint> points = baker->PrebuildRoadPoints(only);

    ASSERT_EQ(points.size(), 4u);
    // A's first link is followed to its end before the second, so C gets index 2 and D, though
    // next to A, gets 3.
    const Vector3 order[] = {{0, 0, 0}, {0, 0, 20}, {0, 0, 40}, {20, 0, 0}}; // A, B, C, D
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(points[i].Point, order[i]) << i;
    EXPECT_EQ(points[0].LineCount, 2);
    EXPECT_FLOAT_EQ(points[0].SpeedLimit, 40.0f);
    EXPECT_EQ(points[1].SpeedLimit, std::numeric_limits<float>::max()); // infinity: no limit
    ASSERT_EQ(points[0].links.size(), 2u);
    EXPECT_EQ(points[0].links[0].index, 1);
    EXPECT_FLOAT_EQ(points[0].links[0].SpacerLineWidth, 1.0f);
    EXPECT_EQ(points[0].links[1].index, 3);
    EXPECT_FLOAT_EQ(points[0].links[1].SpacerLineWidth, 0.5f);
    ASSERT_EQ(points[1].links.size(), 2u); // its own link to C, then the cured one back to A
    EXPECT_EQ(points[1].links[0].index, 2);
    EXPECT_EQ(points[1].links[1].index, 0);

    // No nodes gives no points, not an error.
    EXPECT_TRUE(baker->PrebuildRoadPoints({}).empty());
}

TEST_F(BakeTest, LongSegmentsAreSplitIntoEqualPiecesWithTheMeanSpacer) {
    struct Case {
        float length;
        int inserted;
    };
    // The counts fit length / 50 rounded down, except that exactly 50 stays whole: 120 gives 2
    // points and three pieces of 40, and 60 gives 1 point and two pieces of 30.
    for (Case k : {Case{50, 0}, Case{60, 1}, Case{100, 2}, Case{150, 3}, Case{120, 2}}) {
        SCOPED_TRACE(k.length);
        // Only the list is emptied, so that points 0 and 1 are this case's own A and B.
        nodes.clear();
        Node* a = MakeNode("A", {0, 0, 0}, 2, 30.0f);
        Node* b = MakeNode("B", {k.length, 0, 0}, 1, 50.0f);
        a->NodeLinks = {{b, 1.0f}};
        b->NodeLinks = {{a, 3.0f}};
        std::vector<RoadMapPoint> points = Bake();
        ASSERT_EQ(points.size(), static_cast<size_t>(2 + k.inserted));
        const float piece = k.length / static_cast<float>(k.inserted + 1);
        // The two ends disagree, 1 from A and 3 from B. A split segment takes the mean, 2, while a
        // whole one keeps each end's own width, hence 1 when leaving A.
        const float spacer = k.inserted ? 2.0f : 1.0f;
        // Walk from A to B along the chain: every piece the same length, every link mirrored.
        int at = 0, previous = -1, steps = 0;
        // B is point 1 however many points are inserted, since those are appended after the two
        // real nodes.
        while (at != 1) {
            const RoadMapPoint& p = points[static_cast<size_t>(at)];
            const RoadMapLink* next = nullptr;
            // Skips the link back to where the walk came from. At A previous is -1, which matches
            // no index, so its single link is taken.
            for (const RoadMapLink& l : p.links)
                if (l.index != previous) next = &l;
            ASSERT_NE(next, nullptr);
            EXPECT_NEAR(Length(points, at, *next), piece, 1e-3f);
            EXPECT_FLOAT_EQ(next->SpacerLineWidth, spacer);
            previous = at;
            at = next->index;
            ++steps;
        }
        EXPECT_EQ(steps, k.inserted + 1);
        // Seen from B's end: the mean when the segment is split, otherwise B's own 3.
        EXPECT_FLOAT_EQ(points[1].links[0].SpacerLineWidth, k.inserted ? 2.0f : 3.0f);
        for (size_t i = 2; i < points.size(); ++i) {
            EXPECT_EQ(points[i].LineCount, 2); // the lanes of the point it was split from
            // The limit is not inherited as the lanes are: A has 30 and B 50, yet the inserted
            // points have none.
            EXPECT_EQ(points[i].SpeedLimit, std::numeric_limits<float>::max());
            EXPECT_EQ(points[i].links.size(), 2u);
        }
    }
}

TEST_F(BakeTest, ALinkToANodeWithoutLinksIsRejectedNamingBoth) {
    Node* a = MakeNode("Start", {0, 0, 0});
    MakeNode("Lonely", {10, 0, 0});
    a->NodeLinks = {{nodes[1], 0.0f}};
    try {
        baker->PrebuildRoadPoints(nodes); // not cured
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("'Start' links to 'Lonely'"), std::string::npos) << e.what();
    }
    // A null link is refused as well when curing has not removed it first.
    a->NodeLinks = {{nullptr, 0.0f}};
    EXPECT_THROW(baker->PrebuildRoadPoints(nodes), std::runtime_error);
}

TEST_F(BakeTest, ProblemFixerAndClickToolsEditTheLinks) {
    auto* manager = SceneObject::Create("Traffic")->AddComponent<TrafficManager>();
    Node* a = MakeNode("A", {});
    Node* b = MakeNode("B", {});
    a->sceneObject()->SetParent(manager->sceneObject());
    // B is listed twice on purpose: both entries must arrive in NodeLinks, unmerged.
    a->Links = {b, b};
    manager->ProblemFixer();
    ASSERT_EQ(a->NodeLinks.size(), 2u);
    EXPECT_EQ(a->NodeLinks[1].Link.Get(), b);
    // Of two links to the same node the later one is found, and the result points into the list
    // itself, so it must not be kept across edits.
    EXPECT_EQ(NodeHelper::FindLink(a->NodeLinks, b), &a->NodeLinks[1]);
    EXPECT_EQ(NodeHelper::FindLink(a->NodeLinks, a), nullptr);

    LogCapture log;
    auto* click = SceneObject::Create("Click")->AddComponent<TrafficNodeClick>();
    click->Source = b;
    click->PreparedLink = {a, 1.5f};
    click->CreateLink();
    EXPECT_TRUE(log.Contains("New link added in: B to: A"));
    EXPECT_FALSE(click->Source);
    // CreateLink has cleared Source, so it must be set again before a delete.
    click->Source = b;
    click->DeleteLink();
    // The second call finds the list already empty and only logs that.
    click->DeleteLink();
    EXPECT_TRUE(log.Contains("Last link in: Bwas been deleted."));
    EXPECT_TRUE(log.Contains("B don't have links."));

    auto* place = SceneObject::Create("Place")->AddComponent<TrafficPointClick>();
    EXPECT_EQ(TrafficPointClick::Instance(), place);
    Node* first = place->PlaceNode(true, {0, 0, 0});
    Node* second = place->PlaceNode(true, {5, 0, 0});
    EXPECT_EQ(first->sceneObject()->parent()->name(), "PedestrianNodes");
    // The first node had nothing to link to when placed; its one link comes from placing the
    // second.
    ASSERT_EQ(first->NodeLinks.size(), 1u);
    EXPECT_EQ(second->NodeLinks[0].Link.Get(), first);
    // Undo also moves the chain's end back to the first node, so the third links there and not to
    // the removed second.
    place->CtrlZ(true);
    Node* third = place->PlaceNode(true, {0, 0, 5});
    EXPECT_EQ(third->NodeLinks[0].Link.Get(), first);
    place->ClearLastLinks();
    EXPECT_TRUE(third->NodeLinks.empty());
}

TEST(RoadMapAssetTest, TextRoundTripsExactlyAndBadMapsAreRefused) {
    RoadMap map;
    // One third has no exact decimal form, so the EXPECT_EQ checks below pass only if the text
    // keeps enough digits to restore the same float.
    map.Add({{1.1f, -0.5f, 1.0f / 3.0f}, {{1, 0.3f}}, 2, std::numeric_limits<float>::max()});
    map.Add({{-400, 0, 400}, {{0, 0.3f}}, 1, 30.0f});
    const std::string text = map.ToJson();
    auto back = RoadMap::FromJson(text);
    ASSERT_EQ(back->Count(), 2);
    EXPECT_EQ(back->Item(0).Point, map.Item(0).Point);
    EXPECT_EQ(back->Item(0).SpeedLimit, std::numeric_limits<float>::max());
    EXPECT_EQ(back->Item(0).links[0].SpacerLineWidth, 0.3f);
    EXPECT_EQ(back->Item(1).LineCount, 1);
    EXPECT_EQ(back->ToJson(), text);

    // In turn: a link to index 1 in a map of one point, a point with two coordinates, a missing
    // m_Details, and text that is not JSON.
    for (const char* bad : {R"({"m_Details":[{"Point":[0,0,0],"links":[{"index":1,"SpacerLineWidth":0}],)"
                            R"("LineCount":1,"SpeedLimit":1}]})",
                            R"({"m_Details":[{"Point":[0,0],"links":[],"LineCount":1,"SpeedLimit":1}]})",
                            R"({"points":[]})", "not json"})
        EXPECT_THROW(RoadMap::FromJson(bad), std::runtime_error) << bad;

    LogCapture log;
    // A missing asset is reported by null and a logged error, unlike malformed text, which throws.
    EXPECT_EQ(RoadMap::Load("RoadMap/NoSuchMap"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Road map 'RoadMap/NoSuchMap' is missing"));
}

} // namespace
