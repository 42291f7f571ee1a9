#pragma once
// The baker: turns an authored node graph into the flat point list of a road map. It runs while the
// content is made (the build's road baker program), never in the running game.

#include "city/Node.h"
#include "city/RoadMap.h"
#include "platform/core/Component.h"

#include <limits>
#include <memory>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

struct RoadPoint;

struct RoadLink {
    RoadPoint* Link = nullptr;
    float SpacerLineWidth = 0.0f;
};

struct RoadPoint {
    sky::Vector3 Point{0.0f};
    std::vector<RoadLink> RoadLinks;
    int LineCount = 1;
    float SpeedLimit = std::numeric_limits<float>::max();

    // Spacer of the first link to `point`; 0 without one.
    float GetSpaceLineWidthToNode(const RoadPoint* point) const;
};

class RoadMapPreprocessor : public sky::Component {
public:
    // Makes every link mutual: drops links to nothing or to the node itself, and gives each target that
    // lacks one a link back with the same spacer. The two directions may keep different spacers.
    static void CureNodes(std::span<Node* const> nodes);

    // Bakes the nodes (and every node reachable from them) into the points of a road map; no nodes give an
    // empty list. Throws std::runtime_error naming both nodes when a link leads to a missing node or to
    // one without links of its own (the graph was not cured).
    std::vector<RoadMapPoint> PrebuildRoadPoints(std::span<Node* const> nodes);

    // Depth first: a node's road point is made before those of the nodes it links to.
    void NodeBypass(Node* node);
    // Splits the segments of `rp` longer than the longest allowed into equal pieces.
    void RoadPointDistanceBypass(RoadPoint* rp);

    // Gathering the scene's nodes and writing the assets is the road baker program's work.
    void Rebuild() {}

    std::vector<RoadPoint*> points; // in the order they were made
    std::unordered_set<const Node*> usedNodes;
    std::unordered_set<const RoadPoint*> usedRPs;
    std::vector<std::pair<const Node*, RoadPoint*>> nodeToPoints; // in the order they were made
    std::shared_ptr<RoadMap> m_RoadMapCars;
    std::shared_ptr<RoadMap> m_RoadMapPedestrians;

private:
    RoadPoint* MakePoint();
    RoadPoint* PointOf(const Node* node) const;

    std::vector<std::unique_ptr<RoadPoint>> storage;
    std::unordered_map<const Node*, RoadPoint*> pointOfNode;
};
