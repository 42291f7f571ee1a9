#pragma once
// Authoring-time lane graph: nodes placed in a scene and linked by hand (or by a city builder), which the
// baker turns into a road map. Nothing reads them at run time.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <vector>

class Node;

struct NodeLink {
    sky::Ref<Node> Link;
    float SpacerLineWidth = 0.0f;
};

class Node : public sky::Component {
public:
    int LineCount = 1;
    float SpeedLimit = sky::Mathf::Infinity; // km/h; infinity means no limit
    float DebugSize = 10.0f;
    sky::Color DebugColor{1, 1, 0, 0.5f};
    std::vector<sky::Ref<Node>> Links; // the older form of links, converted by TrafficManager::ProblemFixer
    std::vector<NodeLink> NodeLinks;

    // The `Link` of each entry of `NodeLinks`, in order (missing ones as null).
    std::vector<Node*> GetLinkedNodesList() const;
    // Spacer of the first link to `node`; 0 without one.
    float GetSpaceLineWidthToNode(const Node* node) const;
};

// Editor helpers; the clone and link buttons have no run-time role.
class NodeHelper : public sky::Component {
public:
    void CloneNode() {}
    void LinkNodes() {}
    void UnlinkNodes() {}
    // The last link in `links` to `node`, or null.
    static NodeLink* FindLink(std::vector<NodeLink>& links, const Node* node);
};
