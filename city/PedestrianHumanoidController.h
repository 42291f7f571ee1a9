#pragma once
// The quiet controller of sidewalk pedestrians: walks the sidewalk lanes from point to point, picks the next
// route at each lane end, and turns back along the same lane after standing blocked for more than 4 s.

#include "city/SimpleHumanoidController.h"
#include "foundation/SlowUpdateProc.h"

#include <memory>

class RoadMap;
struct RoadMapPoint;

class PedestrianHumanoidController : public SimpleHumanoidController {
public:
    static constexpr float StayTimeout = 4.0f;
    static constexpr float SlowUpdatePeriod = 0.5f;

    PedestrianHumanoidController();

    void Init(BaseNPC* controlledNPC) override;
    void DeInit() override;
    // The traffic spawner's route for a new pedestrian; the move point follows.
    void InitPedestrianPath(std::shared_ptr<const RoadMap> map, const RoadMapPoint* fromPoint,
                            const RoadMapPoint* toPoint, int line);

    const RoadMapPoint* CurrentFromPoint() const { return currentFromPoint; }
    const RoadMapPoint* CurrentToPoint() const { return currentToPoint; }
    int CurrentLine() const { return currentLine; }
    float StayingTime() const { return stayingTime; }

    void FixedUpdate() override;

private:
    void RecalculateMovePoint();
    void SlowUpdate();

    std::unique_ptr<SlowUpdateProc> slowUpdateProc;
    // Points of m_Map, which the controller holds while it walks it.
    const RoadMapPoint* currentFromPoint = nullptr;
    const RoadMapPoint* currentToPoint = nullptr;
    std::shared_ptr<const RoadMap> m_Map;
    int currentLine = 1; // counted from 1
    float stayingTime = 0.0f;
};
