/*
 * Bakes a graph of authored nodes into a flat, index-linked point list. A depth-first walk makes
 * one road point for each node it reaches that has links, and joins them by pointer. A second pass
 * inserts points into segments that are too long, and only then, with the list complete, do
 * indices replace the pointers. CureNodes belongs before the bake, which throws on a link to a
 * node that gets no point.
 */
#include "city/RoadMapPreprocessor.h"

#include "city/TrafficManager.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

std::string NameOf(const Node* node) {
    return node ? "'" + node->name() + "'" : "a missing node";
}

} // namespace

float RoadPoint::GetSpaceLineWidthToNode(const RoadPoint* point) const {
    for (const RoadLink& l : RoadLinks)
        if (l.Link == point) return l.SpacerLineWidth;
    return 0.0f;
}

void RoadMapPreprocessor::CureNodes(std::span<Node* const> nodes) {
    for (Node* node : nodes) {
        if (!node) continue;
        std::vector<size_t> drop;
        for (size_t i = 0; i < node->NodeLinks.size(); ++i) {
            const NodeLink& link = node->NodeLinks[i];
            Node* target = link.Link.Get();
            if (!target || target == node) {
                drop.push_back(i);
                continue;
            }
            bool linkedBack = false;
            for (const NodeLink& back : target->NodeLinks)
                linkedBack = linkedBack || back.Link.Get() == node;
            // The target is never this node here, so growing its list cannot invalidate `link`.
            if (!linkedBack) target->NodeLinks.push_back({node, link.SpacerLineWidth});
        }
        // Erased from the back, so the smaller indices still to come stay correct.
        for (auto it = drop.rbegin(); it != drop.rend(); ++it)
            node->NodeLinks.erase(node->NodeLinks.begin() + static_cast<std::ptrdiff_t>(*it));
    }
}

std::vector<RoadMapPoint> RoadMapPreprocessor::PrebuildRoadPoints(std::span<Node* const> nodes) {
    usedNodes.clear();
    nodeToPoints.clear();
    pointOfNode.clear();
    points.clear();
    usedRPs.clear();
    // Emptying the storage frees the points of an earlier bake, so the pointers to them are
    // cleared as well.
    storage.clear();
    for (Node* node : nodes)
        NodeBypass(node);

    usedRPs.clear();
    // Walks nodeToPoints rather than points, because splitting appends to points and would
    // invalidate its iterators.
    for (const auto& [node, rp] : nodeToPoints)
        RoadPointDistanceBypass(rp);

    std::unordered_map<const RoadPoint*, int> number;
    number.reserve(points.size());
    for (size_t i = 0; i < points.size(); ++i)
        number.emplace(points[i], static_cast<int>(i));
    std::vector<RoadMapPoint> baked;
    baked.reserve(points.size());
    for (const RoadPoint* rp : points) {
        RoadMapPoint p;
        p.Point = rp->Point;
        p.LineCount = rp->LineCount;
        p.SpeedLimit = rp->SpeedLimit;
        p.links.reserve(rp->RoadLinks.size());
        for (const RoadLink& l : rp->RoadLinks)
            p.links.push_back({number.at(l.Link), l.SpacerLineWidth});
        baked.push_back(std::move(p));
    }
    return baked;
}

void RoadMapPreprocessor::NodeBypass(Node* node) {
    // A node without links makes no point, so an isolated node is absent from the map.
    if (!node || usedNodes.contains(node) || node->NodeLinks.empty()) return;
    // Marked before its links are followed, so a cycle, which two mutual links already form, ends
    // the recursion.
    usedNodes.insert(node);
    RoadPoint* rp = MakePoint();
    rp->Point = node->transform().position();
    rp->LineCount = node->LineCount;
    const bool noLimit = std::isinf(node->SpeedLimit) && node->SpeedLimit > 0;
    rp->SpeedLimit = noLimit ? std::numeric_limits<float>::max() : node->SpeedLimit;
    rp->RoadLinks.resize(node->NodeLinks.size());
    points.push_back(rp);
    nodeToPoints.emplace_back(node, rp);
    // Registered before the links are followed: a linked node that links back looks this point up
    // while it is still being filled.
    pointOfNode.emplace(node, rp);

    // Index by index: baking a linked node never touches this node's list, but keep no iterator across it.
    for (size_t i = 0; i < node->NodeLinks.size(); ++i) {
        Node* linked = node->NodeLinks[i].Link.Get();
        if (linked && !usedNodes.contains(linked)) NodeBypass(linked);
        RoadPoint* target = PointOf(linked);
        if (!target)
            throw std::runtime_error("Node " + NameOf(node) + " links to " + NameOf(linked) +
                                     ", which has no links of its own; cure the nodes before baking");
        rp->RoadLinks[i] = {target, node->GetSpaceLineWidthToNode(linked)};
    }
}

void RoadMapPreprocessor::RoadPointDistanceBypass(RoadPoint* rp) {
    if (!rp || usedRPs.contains(rp)) return;
    usedRPs.insert(rp);
    const float maxDistance = TrafficManager::NodesMaxDistance;
    for (size_t i = 0; i < rp->RoadLinks.size(); ++i) {
        RoadPoint* t = rp->RoadLinks[i].Link;
        if (usedRPs.contains(t)) continue; // handled from t's side
        const float d = glm::length(t->Point - rp->Point);
        if (d <= maxDistance) continue;
        // With a limit of 50, for example, a distance of 120 gives 2 inserted points and three
        // pieces of 40. The distance exceeds the limit here, so at least one point is inserted.
        const int count = static_cast<int>(d / maxDistance);
        const float step = d / static_cast<float>(count + 1);
        const sky::Vector3 direction = d > 0.00001f ? (t->Point - rp->Point) / d : sky::Vector3(0.0f);
        RoadLink* back = nullptr;
        for (RoadLink& l : t->RoadLinks)
            if (!back && l.Link == rp) back = &l;
        // Both directions of the split segment share the mean spacer: 2 out and 4 back give 3
        // along the whole chain.
        const float s = ((back ? back->SpacerLineWidth : 0.0f) + rp->RoadLinks[i].SpacerLineWidth) * 0.5f;

        RoadPoint* previous = rp;
        for (int j = 1; j <= count; ++j) {
            RoadPoint* np = MakePoint();
            np->Point = rp->Point + direction * step * static_cast<float>(j);
            np->LineCount = rp->LineCount;
            np->RoadLinks.resize(2);
            // Marked as used, so when the walk reaches `t` its link into this chain is skipped
            // instead of being split again.
            usedRPs.insert(np);
            points.push_back(np);
            // Slot 0 leads back towards `rp` and slot 1 onward; slot 1 is filled by the next round
            // or, for the last point, after the loop.
            np->RoadLinks[0] = {previous, s};
            if (j == 1)
                rp->RoadLinks[i] = {np, s};
            else
                previous->RoadLinks[1] = {np, s};
            previous = np;
        }
        // `back` is still valid: the loop resizes only the new points' lists, never that of `t`.
        if (back) *back = {previous, s};
        previous->RoadLinks[1] = {t, s};
    }
}

RoadPoint* RoadMapPreprocessor::MakePoint() {
    // Each point has its own allocation, so its address survives growth of the vector; the raw
    // pointers in links and maps depend on that.
    storage.push_back(std::make_unique<RoadPoint>());
    return storage.back().get();
}

RoadPoint* RoadMapPreprocessor::PointOf(const Node* node) const {
    auto it = pointOfNode.find(node);
    return it == pointOfNode.end() ? nullptr : it->second;
}
