/*
 * Checks that obstacles carve the baked mesh while the engine runs, and that paths and agents
 * follow the change. Most tests share a yard whose wall has a gap at the origin: it is baked once
 * in SetUp, a crate is put down or changed, frames are run, and a path from one side to the other
 * is asked for. A Complete path means the gap is open, a Partial one that it is closed. A change
 * to an obstacle is judged only after at least one frame, since the carving is done there.
 */
#include "NavigationFixture.h"

namespace navigation_test {

// Two yards joined by a 3 m gap in the wall between them.
class ObstaclesTest : public NavigationTest {
protected:
    void SetUp() override {
        Ground(30, 30);
        Wall("WestWall", {-15, -1.5f, -0.5f, 0.5f});
        Wall("EastWall", {1.5f, 15, -0.5f, 0.5f});
        Bake();
    }
    NavigationPathStatus Status() {
        NavigationPath path;
        Navigation::CalculatePath(from, to, Navigation::kAllAreas, path);
        return path.status;
    }
    // The crate is 4 m wide, so at x = 0 it spans -2..2 and overlaps the wall by half a metre on
    // both sides of the gap at -1.5..1.5.
    NavigationObstacle* Block(const Vector3& at, bool onlyStationary = false) {
        auto* o = SceneObject::Create("Crate");
        o->transform().SetPosition(at);
        auto* obstacle = o->AddComponent<NavigationObstacle>();
        obstacle->size = {4, 2, 1};
        obstacle->carveOnlyStationary = onlyStationary;
        return obstacle;
    }
    const Vector3 from{0, 0, -8}, to{0, 0, 8};
};

TEST_F(ObstaclesTest, ACarvedBoxBlocksTheGapAndRemovingItOpensTheWayAgain) {
    ASSERT_EQ(Status(), NavigationPathStatus::Complete);
    NavigationObstacle* crate = Block({0, 1, 0});
    Frames(1);
    EXPECT_TRUE(crate->isCarving());
    // Partial and not Invalid: both ends still lie on mesh, only the join between them is gone.
    EXPECT_EQ(Status(), NavigationPathStatus::Partial);

    Destroy(crate->sceneObject());
    Frames(2);
    EXPECT_EQ(Status(), NavigationPathStatus::Complete);

    // Switching off and on, and moving away, work the same way.
    crate = Block({0, 1, 0});
    Frames(1);
    EXPECT_EQ(Status(), NavigationPathStatus::Partial);
    crate->SetEnabled(false);
    Frames(1);
    EXPECT_FALSE(crate->isCarving());
    EXPECT_EQ(Status(), NavigationPathStatus::Complete);
    crate->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(Status(), NavigationPathStatus::Partial);
    // Here the crate spans x 6..10, so the target at (0, 0, 8) stays clear while the crate goes on
    // carving.
    crate->transform().SetPosition({8, 1, 8});
    Frames(1);
    EXPECT_EQ(Status(), NavigationPathStatus::Complete);
    EXPECT_TRUE(crate->isCarving());
}

TEST_F(ObstaclesTest, AnObstacleThatCarvesOnlyWhenStationaryWaitsUntilItRests) {
    NavigationObstacle* crate = Block({-0.5f, 1, 0}, true);
    crate->timeToStationary = 0.5f;
    Frames(1);
    EXPECT_TRUE(crate->isCarving()); // put down, it rests from the start
    // Pushed a little every frame: never still, so not carved.
    for (int i = 1; i <= 20; ++i) {
        // The position flips between -0.3 and -0.5, a 0.2 m step every frame. The last pass (i =
        // 20) leaves it at -0.5, where the crate spans -2.5..1.5 and still covers the gap.
        crate->transform().SetPosition({-0.5f + 0.2f * static_cast<float>(i % 2), 1, 0});
        Frames(1);
        EXPECT_FALSE(crate->isCarving());
    }
    EXPECT_EQ(Status(), NavigationPathStatus::Complete);
    Frames(10);
    EXPECT_FALSE(crate->isCarving()); // a third of a second of rest
    // 18 frames of 1/30 s make 0.6 s of rest, past the 0.5 s asked for; the 10 before made only
    // 0.33 s.
    Frames(8);
    EXPECT_TRUE(crate->isCarving());
    EXPECT_EQ(Status(), NavigationPathStatus::Partial);
}

TEST_F(ObstaclesTest, AWalkingAgentReplansWhenTheGapCloses) {
    NavigationAgent* agent = Agent(from);
    agent->updatePosition = false;
    ASSERT_TRUE(agent->SetDestination(to));
    Frames(1);
    ASSERT_EQ(agent->pathStatus(), NavigationPathStatus::Complete);
    Block({0, 1, 0});
    Frames(2);
    EXPECT_EQ(agent->pathStatus(), NavigationPathStatus::Partial);
    // The new path ends on the agent's own side of the wall, without a second SetDestination.
    EXPECT_LT(agent->path().corners.back().z, 0.0f);
}

TEST_F(NavigationTest, TurnedBoxesAndCylindersCarveTheirOwnShape) {
    Ground(24, 24);
    Bake();
    // A long thin box turned 45 degrees: its length runs from south-west to north-east.
    auto* beam = SceneObject::Create("Beam");
    beam->transform().SetRotation(Quat::Euler(0, 45, 0));
    auto* box = beam->AddComponent<NavigationObstacle>();
    box->size = {0.5f, 2, 8};
    box->carveOnlyStationary = false;
    auto* post = SceneObject::Create("Post");
    post->transform().SetPosition({-7, 1, 7});
    auto* cylinder = post->AddComponent<NavigationObstacle>();
    cylinder->shape = NavigationObstacle::Shape::Cylinder;
    cylinder->radius = 1.0f;
    cylinder->carveOnlyStationary = false;
    Frames(1);
    // The beam points along (0.71, 0.71), so (2.5, 2.5) is 3.54 m from its middle and within its
    // half length of 4. (2.5, -2.5) is as far off sideways and stays free, though an upright
    // bounding box of the beam, about 3 m each way, would swallow it. The post covers 1 m round
    // (-7, 7): 0.5 m off is carved, 3 m off is not.
    struct Case {
        Vector3 at;
        bool onMesh;
    } cases[] = {{{2.5f, 0, 2.5f}, false}, {{-2.5f, 0, -2.5f}, false}, {{2.5f, 0, -2.5f}, true},
                 {{-2.5f, 0, 2.5f}, true}, {{-7, 0, 7}, false},        {{-7, 0, 6.5f}, false},
                 {{-7, 0, 4}, true}};
    for (const auto& c : cases)
        EXPECT_EQ(OnMesh(c.at), c.onMesh) << c.at.x << "," << c.at.z;
}

} // namespace navigation_test
