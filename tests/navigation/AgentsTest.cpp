/*
 * Checks how agents plan and walk over a navigation mesh baked from a ground and a wall that
 * blocks the straight way from start to goal. A destination set on an agent is searched for during
 * the next frame, so tests step frames before they look at the path, and then follow the agent's
 * position, velocity and remaining distance. The mesh is shared by all agents: they lose it when
 * the surface that baked it is destroyed and pick up a new one at a later frame.
 */
#include "NavigationFixture.h"

#include "platform/core/Log.h"

namespace navigation_test {

// A wall across the middle with its east end open.
class AgentsTest : public NavigationTest {
protected:
    // Ground and wall have to be in place before the bake, since the mesh is made from them.
    void SetUp() override {
        Ground(30, 30);
        Wall("Wall", wall);
        Bake();
    }
    const Footprint wall{-15, 10, -0.5f, 0.5f};
    // Ten units apart on opposite sides of the wall, so a complete path has to go round its end at
    // x = 10.
    const Vector3 start{-5, 0, -5}, goal{-5, 0, 5};
};

TEST_F(AgentsTest, AnAgentThatOnlyPlansWantsToGoToItsNextCornerWhileItsBodyStaysPut) {
    NavigationAgent* agent = Agent(start);
    // The agent still plans and works out velocities, but leaves the object's transform alone.
    agent->updatePosition = false;
    agent->updateRotation = false;
    ASSERT_TRUE(agent->isOnMesh());
    ASSERT_TRUE(agent->SetDestination(goal));
    // The search hasn't run yet. Until the next frame the agent is pending and has no path.
    EXPECT_TRUE(agent->pathPending());
    EXPECT_FALSE(agent->hasPath());
    Frames(1);
    EXPECT_FALSE(agent->pathPending());
    ASSERT_TRUE(agent->hasPath());
    EXPECT_EQ(agent->pathStatus(), NavigationPathStatus::Complete);
    const NavigationPath& path = agent->path();
    // Start, goal and at least one bend at the wall's end. Corner 0 is where the agent stands, so
    // it steers for corner 1.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(glm::distance(agent->steeringTarget(), path.corners[1]), 0.0f, 1e-3f);
    EXPECT_GT(agent->steeringTarget().x, wall.maxX); // round the wall's end
    EXPECT_NEAR(agent->remainingDistance(), path.Length(), 1e-3f);

    // Gives the agent time to reach full speed. Its body hasn't moved, so the direction from start
    // to the steering target is still the one it should want.
    Frames(30);
    const Vector3 heading = glm::normalize(agent->steeringTarget() - start);
    EXPECT_NEAR(glm::length(agent->desiredVelocity()), agent->speed, 1e-3f);
    EXPECT_GT(glm::dot(glm::normalize(agent->desiredVelocity()), heading), 0.999f);
    EXPECT_EQ(agent->transform().position(), start);
    EXPECT_NEAR(glm::length(agent->velocity()), agent->speed, 1e-3f); // it would be at full speed by now
    // The agent's own idea of where it would be next runs ahead of the body along the heading.
    EXPECT_GT(glm::dot(agent->nextPosition() - start, heading), 0.05f);

    // The owner moves the body; the agent follows it and steers from there.
    const float before = agent->remainingDistance();
    agent->transform().SetPosition(start + heading * 1.0f);
    Frames(1);
    EXPECT_NEAR(agent->remainingDistance(), before - 1.0f, 0.05f);
    EXPECT_GT(glm::dot(glm::normalize(agent->desiredVelocity()), heading), 0.999f);
}

TEST_F(AgentsTest, AnAgentWalksRoundTheWallAndStopsAtItsStoppingDistance) {
    NavigationAgent* agent = Agent(start);
    agent->stoppingDistance = 1.0f;
    ASSERT_TRUE(agent->SetDestination(goal));
    float lastRemaining = Mathf::Infinity;
    int frames = 0;
    // Runs until the path is found, the stopping distance is reached and the agent stands still.
    // The limit of 900 frames turns an agent that never arrives into a failure below, not an
    // endless loop.
    for (; frames < 30 * 30 &&
           (agent->pathPending() || agent->remainingDistance() > agent->stoppingDistance + 0.01f ||
            glm::length(agent->velocity()) > 0.0f);
         ++frames) {
        Frames(1);
        const Vector3 p = agent->transform().position();
        // The wall widened by 0.3, to z = -0.8 and 0.8 and to x = 10.3: the agent's centre has to
        // keep clear of the wall, not just stay outside it.
        EXPECT_FALSE(Footprint({wall.minX, wall.maxX + 0.3f, -0.8f, 0.8f}).Contains(p)) << p.x << "," << p.z;
        // Measured along the path, the distance left must not grow from frame to frame, even while
        // the detour leads away from the goal.
        EXPECT_LE(agent->remainingDistance(), lastRemaining + 1e-3f);
        lastRemaining = agent->remainingDistance();
    }
    EXPECT_LT(frames, 30 * 30);
    const Vector3 end = agent->transform().position();
    EXPECT_NEAR(Flat(end, goal), agent->stoppingDistance, 0.1f);
    EXPECT_NEAR(end.y, 0.0f, 0.3f);
    EXPECT_EQ(agent->desiredVelocity(), Vector3(0.0f));
    // Arriving doesn't drop the path.
    EXPECT_TRUE(agent->hasPath());
    // It turned to walk back west along the wall's north side.
    EXPECT_LT(agent->transform().forward().x, -0.5f);
}

TEST_F(AgentsTest, AStoppedAgentKeepsItsPathAndStandsUntilItMayGoOn) {
    NavigationAgent* agent = Agent(start);
    ASSERT_TRUE(agent->SetDestination(goal));
    Frames(20);
    agent->isStopped = true;
    // The agent slows down over some frames, so the position is only taken once it has come to
    // rest and can be compared exactly.
    Frames(30); // enough to brake
    const Vector3 held = agent->transform().position();
    Frames(10);
    EXPECT_EQ(agent->transform().position(), held);
    EXPECT_EQ(agent->desiredVelocity(), Vector3(0.0f));
    EXPECT_TRUE(agent->hasPath());
    // No new destination is needed, as the path was kept.
    agent->isStopped = false;
    Frames(20);
    EXPECT_GT(glm::distance(agent->transform().position(), held), 0.5f);
}

TEST_F(AgentsTest, AFoundPathIsTakenOverAsItIsAndWarpDropsIt) {
    NavigationAgent* agent = Agent(start);
    NavigationPath path;
    ASSERT_TRUE(agent->CalculatePath(goal, path));
    EXPECT_FALSE(agent->hasPath()); // only calculated
    // A ready path skips the search, so the agent has it at once and never goes through the
    // pending state.
    ASSERT_TRUE(agent->SetPath(path));
    EXPECT_TRUE(agent->hasPath());
    EXPECT_FALSE(agent->pathPending());
    EXPECT_NEAR(agent->remainingDistance(), path.Length(), 1e-3f);
    EXPECT_NEAR(glm::distance(agent->destination(), path.corners.back()), 0.0f, 1e-4f);

    // The point is 1.5 above the ground, near enough for the agent to be put down on the mesh.
    // From a height of 30, below, the mesh is too far away and the warp is refused.
    ASSERT_TRUE(agent->Warp({8, 1.5f, 8}));
    EXPECT_FALSE(agent->hasPath());
    EXPECT_NEAR(agent->transform().position().y, 0.0f, 0.3f); // put down on the mesh
    EXPECT_FALSE(agent->Warp({8, 30, 8}));
    // A path that was never calculated is refused.
    NavigationPath invalid;
    EXPECT_FALSE(agent->SetPath(invalid));
    agent->ResetPath();
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
}

TEST_F(AgentsTest, AnAgentAwayFromTheMeshOrSwitchedOffTakesNoDestination) {
    NavigationAgent* flying = Agent({0, 20, 0});
    LogCapture log;
    EXPECT_FALSE(flying->isOnMesh());
    EXPECT_FALSE(flying->SetDestination(goal));
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Agent: SetDestination needs an active agent on the navigation mesh"));
    NavigationAgent* agent = Agent(start);
    agent->SetEnabled(false);
    // Switching the agent off makes the call fail just as being off the mesh does, with the same
    // kind of error, hence the count of 2 below.
    EXPECT_FALSE(agent->SetDestination(goal));
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    agent->SetEnabled(true);
    EXPECT_TRUE(agent->SetDestination(goal));
    EXPECT_FALSE(agent->SetDestination({60, 0, 0})); // no mesh there
    // Coming down to the mesh puts it on.
    flying->transform().SetPosition({0, 0.5f, -3});
    // Agents off the mesh look for it again during a frame. At 0.5 above the ground this one is
    // close enough.
    Frames(1);
    EXPECT_TRUE(flying->isOnMesh());
}

TEST_F(AgentsTest, AMovingTargetSlidesThePathEndAndAFarMoveReplans) {
    NavigationAgent* agent = Agent(start);
    // Keeps the body at the start, so the corners compared below don't depend on how far it has
    // walked.
    agent->updatePosition = false;
    ASSERT_TRUE(agent->SetDestination(goal));
    Frames(1);
    ASSERT_TRUE(agent->SetDestination(goal + Vector3(0.3f, 0, 0)));
    // A shift of 0.3 is small enough to move the last corner of the existing path, without a new
    // search.
    EXPECT_FALSE(agent->pathPending());
    EXPECT_NEAR(Flat(agent->path().corners.back(), goal + Vector3(0.3f, 0, 0)), 0.0f, 0.05f);
    // Across the wall from the agent: a new search.
    ASSERT_TRUE(agent->SetDestination({-5, 0, -10}));
    EXPECT_TRUE(agent->pathPending());
    Frames(1);
    // The new target is on the agent's own side of the wall, z = -10 against -5, so the path is a
    // straight line from start to end.
    EXPECT_EQ(agent->path().corners.size(), 2u);
}

TEST_F(AgentsTest, ThePathSampleStopsAtTheEndOfThePathOrAtTheFirstArea) {
    NavigationAgent* agent = Agent(start);
    agent->updatePosition = false;
    ASSERT_TRUE(agent->SetDestination(goal));
    Frames(1);
    NavigationHit hit;
    const float length = agent->remainingDistance();
    // 50 is more than the whole path, so the sample stops at its end and returns true. With 3 it
    // runs out of distance on the way and returns false, with the hit 3 units along.
    EXPECT_TRUE(agent->SamplePathPosition(Navigation::kAllAreas, 50.0f, hit));
    EXPECT_NEAR(hit.distance, length, 0.01f);
    EXPECT_NEAR(Flat(hit.position, goal), 0.0f, 0.05f);
    EXPECT_FALSE(agent->SamplePathPosition(Navigation::kAllAreas, 3.0f, hit));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
    // The first leg is straight and longer than 3, so the distance along the path equals the
    // direct distance from the start.
    EXPECT_NEAR(Flat(hit.position, start), 3.0f, 0.05f);
    EXPECT_EQ(hit.mask, 1 << Navigation::kGroundArea);
}

TEST_F(AgentsTest, TheMeshGoesWithTheSurfaceThatBakedItAndAgentsComeBackOnANewOne) {
    auto* surfaceObject = SceneObject::Create("Navigation");
    auto* surface = surfaceObject->AddComponent<NavigationSurface>();
    // Has to be set before the first frame, when the surface bakes.
    surface->settings = settings;
    NavigationAgent* agent = Agent(start);
    Frames(1); // the surface bakes as it starts
    EXPECT_GT(surface->report().tiles, 1);
    EXPECT_GT(surface->report().polygons, 0);
    ASSERT_TRUE(agent->isOnMesh());
    ASSERT_TRUE(agent->SetDestination(goal));
    Frames(1);
    EXPECT_TRUE(agent->hasPath());

    Destroy(surfaceObject);
    Frames(2);
    // The mesh baked in SetUp doesn't come back: the surface's own had taken its place, and it is
    // gone with the surface.
    EXPECT_FALSE(Navigation::hasMesh());
    EXPECT_FALSE(agent->isOnMesh());
    EXPECT_FALSE(agent->hasPath());

    Bake();
    // The agent was never touched. It finds the new mesh by itself within a frame.
    Frames(1);
    EXPECT_TRUE(agent->isOnMesh());
}

} // namespace navigation_test
