/*
 * Walks a pedestrian along sidewalk lanes by keeping a from point, a to point and a lane number,
 * and turning them into the MovePoint it heads for. The route comes from InitPedestrianPath or,
 * failing that, from the nearest point found in Init. A slow periodic update then advances the
 * route on arrival or reverses it after a long block. Each route change has to be followed by
 * RecalculateMovePoint, which also restarts the blocked timer.
 */
#include "city/PedestrianHumanoidController.h"

#include "city/BaseNPC.h"
#include "city/RoadMap.h"
#include "city/TrafficManager.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"

PedestrianHumanoidController::PedestrianHumanoidController()
    : slowUpdateProc(std::make_unique<SlowUpdateProc>([this] { SlowUpdate(); }, SlowUpdatePeriod)) {}

void PedestrianHumanoidController::Init(BaseNPC* controlledNPC) {
    SimpleHumanoidController::Init(controlledNPC);
    // A route that is already set is kept; the search below serves only a controller without one.
    if (currentFromPoint) return;
    TrafficManager* traffic = TrafficManager::Find();
    if (!traffic || !traffic->m_RoadMapPedestrian) return;
    m_Map = traffic->m_RoadMapPedestrian;
    currentFromPoint = traffic->FindClosestPedestrianPoint(controlledNPC->transform().position());
    if (!currentFromPoint) return;
    currentLine = sky::Random::Range(0, currentFromPoint->LineCount) + 1;
    currentToPoint = TrafficManager::BestDestinationPoint(*m_Map, *currentFromPoint);
    RecalculateMovePoint();
}

void PedestrianHumanoidController::DeInit() {
    // The points belong to the map, so they are cleared before it is released. The empty from
    // point also makes the next Init search afresh.
    currentFromPoint = nullptr;
    currentToPoint = nullptr;
    m_Map.reset();
    SimpleHumanoidController::DeInit();
}

void PedestrianHumanoidController::InitPedestrianPath(std::shared_ptr<const RoadMap> map,
                                                      const RoadMapPoint* fromPoint,
                                                      const RoadMapPoint* toPoint, int line) {
    m_Map = std::move(map);
    currentFromPoint = fromPoint;
    currentToPoint = toPoint;
    currentLine = line;
    RecalculateMovePoint();
}

void PedestrianHumanoidController::RecalculateMovePoint() {
    TrafficManager* traffic = TrafficManager::Find();
    // A lone point leads nowhere: the pedestrian stands where it is.
    if (traffic && m_Map && currentFromPoint && currentToPoint) {
        sky::Vector3 start, end;
        traffic->CalcTargetSidewalkPoint(*m_Map, *currentFromPoint, *currentToPoint, currentLine, start, end);
        MovePoint = end;
    }
    stayingTime = 0.0f;
    // A new lane is walked from now on, not taken as reached before the next frame has looked at it.
    UpdateMoving();
}

void PedestrianHumanoidController::FixedUpdate() {
    slowUpdateProc->ProceedOnFixedUpdate();
}

void PedestrianHumanoidController::SlowUpdate() {
    if (!IsInited() || !currentFromPoint) return;
    TrafficManager* traffic = TrafficManager::Find();
    // Standing still with free sensors counts as arrival. Standing still with a blocked sensor is
    // waiting, which adds to stayingTime instead.
    if (!isMoving && !SensorBlocks()) {
        // Reached the lane's end.
        if (traffic && m_Map && currentToPoint)
            traffic->GetNextRoute(*m_Map, currentFromPoint, currentToPoint, currentLine);
        RecalculateMovePoint();
    }
    // The time is tested before this tick is added. With ticks of exactly 0.5 s the ninth blocked
    // one brings it to 4.5, and the tenth turns the pedestrian round.
    if (stayingTime > StayTimeout) {
        std::swap(currentFromPoint, currentToPoint);
        RecalculateMovePoint();
    }
    // Uses the isMoving that RecalculateMovePoint may just have refreshed, so a new route does not
    // start with waiting time.
    stayingTime = isMoving ? 0.0f : stayingTime + slowUpdateProc->DeltaTime();
}
