#pragma once
// Per-engine registry of the enabled canvases, graphics and layout controllers. Before pointers are
// dispatched and at the end of every frame it runs the layout controllers (parents first) and brings the
// Transform of every rectangle under a root canvas in line, so that code reading Transforms sees the
// layout of this frame.

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

#include <algorithm>
#include <vector>

namespace sky {

class Canvas;
class Graphic;
class RectTransform;

// A component that sizes or places rectangles (layout groups, fitters).
class LayoutController {
public:
    virtual ~LayoutController() = default;
    virtual void SetLayout() = 0;
    // Fitters run before groups on the same object, so a group lays out within its fitted size.
    virtual int LayoutPhase() const { return 1; }
};

class CanvasSystem : public EngineSystem {
public:
    std::vector<Canvas*> canvases; // enabled, in the order they were enabled
    std::vector<Graphic*> graphics;
    std::vector<LayoutController*> layouts;
    int nextCanvasRegistration = 0;

    void EndFrame() override { Rebuild(); }
    // Once per call; cheap when nothing is registered, and when nothing moved it only checks.
    void Rebuild();

    template <class T> static void Add(std::vector<T*>& list, T* item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }
    template <class T> static void Remove(std::vector<T*>& list, T* item) { std::erase(list, item); }
    static CanvasSystem* Find() {
        Engine* e = Engine::Current();
        return e ? &e->System<CanvasSystem>() : nullptr;
    }

private:
    // Every object under the root canvases, parents before children, as of one hierarchy version.
    struct Node {
        SceneObject* object = nullptr;
        RectTransform* rect = nullptr;
        int parent = -1; // the node of the object's parent when that one is in the list
        int end = 0;     // one past the object's last descendant
    };
    struct LayoutEntry {
        LayoutController* layout;
        int depth;
        int phase;
        size_t index;
    };
    void RebuildNodes();
    void AddNodes(SceneObject* o, int parent);

    std::vector<Node> m_nodes;
    std::vector<Vector2> m_sizes; // per node, during a pass
    std::vector<Canvas*> m_nodeCanvases;
    uint64_t m_nodesVersion = 0;
    std::vector<LayoutEntry> m_layoutOrder;
};

} // namespace sky
