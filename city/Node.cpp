/*
 * Linear lookups over a node's links, matching targets by identity.
 */
#include "city/Node.h"

std::vector<Node*> Node::GetLinkedNodesList() const {
    std::vector<Node*> nodes;
    nodes.reserve(NodeLinks.size());
    for (const NodeLink& l : NodeLinks)
        nodes.push_back(l.Link.Get());
    return nodes;
}

float Node::GetSpaceLineWidthToNode(const Node* node) const {
    for (const NodeLink& l : NodeLinks)
        if (l.Link.Get() == node) return l.SpacerLineWidth;
    return 0.0f;
}

NodeLink* NodeHelper::FindLink(std::vector<NodeLink>& links, const Node* node) {
    // Searching backwards makes the last duplicate win, while GetSpaceLineWidthToNode takes the
    // first. The result points into the vector, so adding links may invalidate it.
    for (auto it = links.rbegin(); it != links.rend(); ++it)
        if (it->Link.Get() == node) return &*it;
    return nullptr;
}
