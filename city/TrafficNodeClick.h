#pragma once
// Authoring tools for the lane nodes: linking nodes by picking them, and placing chains of new nodes under
// the "VehicleNodes" and "PedestrianNodes" containers. They have no role in the running game.

#include "city/Node.h"
#include "foundation/SceneInstance.h"
#include "platform/core/Component.h"

#include <vector>

class TrafficNodeClick : public sky::Component {
public:
    sky::Ref<Node> Source;
    NodeLink PreparedLink; // what the next CreateLink adds to the source: its target and spacer

    // Appends the prepared link to the source node (logged), then forgets both.
    void CreateLink();
    // Removes the source node's last link (logged either way).
    void DeleteLink();
    void ClearSources();
};

class TrafficPointClick : public sky::Component {
public:
    static constexpr const char* VehicleNodesName = "VehicleNodes";
    static constexpr const char* PedestrianNodesName = "PedestrianNodes";

    int NodeNetLenth = 5;
    float DistanceBetweenNodes = 5.0f;
    bool ConnectNextNode = true; // a new node is linked both ways to the container's current one

    // The scene's tool, found on first use; null (logged) when the scene has none.
    static TrafficPointClick* Instance();

    // Places a node at `position` under the container, linked to the current node when asked.
    Node* PlaceNode(bool pedestrian, const sky::Vector3& position);
    // Destroys the container's last placed node; the one placed before it becomes current.
    void CtrlZ(bool pedestrian);
    // Empties the last placed node's links.
    void ClearLastLinks();

    void Awake() override;
    void OnDestroy() override;

private:
    sky::SceneObject* Container(bool pedestrian);

    static SceneInstance<TrafficPointClick> instance;
    std::vector<sky::Ref<Node>> placed[2]; // vehicle and pedestrian nodes, in placing order
    sky::Ref<Node> lastPlaced;
};
