/*
 * Edits the lane graph by hand: one tool appends or pops links on a picked node, the other drops
 * new nodes into the scene and undoes them. The placing tool keeps two chains, vehicle nodes at
 * index 0 and pedestrian nodes at 1. The back of a chain is both the node the next one is linked
 * to and the one undo removes. Both chains share lastPlaced, which a placement or an undo sets and
 * which link clearing works on.
 */
#include "city/TrafficNodeClick.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

// The link goes one way: the target gets no entry back, so a two-way lane takes a second call with
// the nodes swapped. With either node unset nothing is added and the picks stay.
void TrafficNodeClick::CreateLink() {
    Node* source = Source.Get();
    Node* target = PreparedLink.Link.Get();
    if (!source || !target) return;
    source->NodeLinks.push_back(PreparedLink);
    sky::Log::Info("New link added in: " + source->name() + " to: " + target->name());
    ClearSources();
}

void TrafficNodeClick::DeleteLink() {
    Node* source = Source.Get();
    if (!source) return;
    if (source->NodeLinks.empty()) {
        sky::Log::Info(source->name() + " don't have links.");
        return;
    }
    source->NodeLinks.pop_back();
    sky::Log::Info("Last link in: " + source->name() + "was been deleted.");
}

void TrafficNodeClick::ClearSources() {
    Source.Reset();
    PreparedLink = {};
}

SceneInstance<TrafficPointClick> TrafficPointClick::instance;

TrafficPointClick* TrafficPointClick::Instance() {
    if (TrafficPointClick* tool = instance.Get()) return tool;
    TrafficPointClick* found = sky::FindObjectOfType<TrafficPointClick>(true);
    if (!found) {
        sky::Log::Error("TrafficPointClick is not in the scene");
        return nullptr;
    }
    instance.Set(found);
    return found;
}

sky::SceneObject* TrafficPointClick::Container(bool pedestrian) {
    const char* name = pedestrian ? PedestrianNodesName : VehicleNodesName;
    // Only direct children are matched; the container is made by the first placement that needs
    // it.
    for (sky::SceneObject* child : sceneObject()->children())
        if (child->name() == name) return child;
    return sky::SceneObject::Create(name, sceneObject());
}

Node* TrafficPointClick::PlaceNode(bool pedestrian, const sky::Vector3& position) {
    auto& chain = placed[pedestrian ? 1 : 0];
    // Nodes destroyed by other means leave dead references. Dropping them first makes back() a
    // live node, which the unchecked use below relies on.
    std::erase_if(chain, [](const sky::Ref<Node>& n) { return !n; });
    sky::SceneObject* o = sky::SceneObject::Create("Node", Container(pedestrian));
    o->transform().SetPosition(position);
    Node* node = o->AddComponent<Node>();
    if (ConnectNextNode && !chain.empty()) {
        Node* current = chain.back().Get();
        current->NodeLinks.push_back({node, 0.0f});
        node->NodeLinks.push_back({current, 0.0f});
    }
    chain.emplace_back(node);
    lastPlaced = node;
    return node;
}

void TrafficPointClick::CtrlZ(bool pedestrian) {
    auto& chain = placed[pedestrian ? 1 : 0];
    std::erase_if(chain, [](const sky::Ref<Node>& n) { return !n; });
    if (chain.empty()) return;
    Node* last = chain.back().Get();
    chain.pop_back();
    sky::Engine::Get().DestroyImmediate(last->sceneObject());
    lastPlaced = chain.empty() ? nullptr : chain.back().Get();
}

void TrafficPointClick::ClearLastLinks() {
    if (Node* node = lastPlaced.Get()) node->NodeLinks.clear();
}

void TrafficPointClick::Awake() {
    instance.Register(this);
}

void TrafficPointClick::OnDestroy() {
    instance.Unregister(this);
}
