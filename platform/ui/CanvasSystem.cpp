#include "platform/ui/CanvasSystem.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace sky {

namespace {
int Depth(const SceneObject* o) {
    int d = 0;
    for (o = o->parent(); o; o = o->parent())
        ++d;
    return d;
}

void SyncTree(SceneObject* o) {
    if (!o->activeInHierarchy()) return;
    if (auto* rt = o->GetComponent<RectTransform>()) rt->SyncChain();
    for (auto* child : o->children())
        SyncTree(child);
}
} // namespace

void CanvasSystem::Rebuild() {
    if (!layouts.empty()) {
        struct Entry {
            LayoutController* layout;
            int depth;
            int phase;
        };
        std::vector<Entry> order;
        for (auto* l : layouts)
            if (auto* c = dynamic_cast<Component*>(l); c && c->isActiveAndEnabled())
                order.push_back({l, Depth(c->sceneObject()), l->LayoutPhase()});
        std::stable_sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) {
            return a.depth != b.depth ? a.depth < b.depth : a.phase < b.phase;
        });
        for (auto& e : order)
            e.layout->SetLayout();
    }
    auto roots = canvases;
    for (auto* c : roots)
        if (c->isRootCanvas()) SyncTree(c->sceneObject());
}

} // namespace sky
