/*
 * Runs the active layout controllers and then aligns the rectangles under the root canvases, so
 * the second pass picks up what the controllers set. It walks a flat, depth-first node list that
 * is reused until the hierarchy version or the canvas list changes. Sizes sit in a parallel array,
 * where a child finds its parent's size by index.
 */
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
} // namespace

void CanvasSystem::AddNodes(SceneObject* o, int parent) {
    // An index, not a reference: the recursion below appends to m_nodes and may reallocate it.
    const int index = static_cast<int>(m_nodes.size());
    m_nodes.push_back({o, o->GetComponent<RectTransform>(), parent, 0});
    for (auto* child : o->children())
        AddNodes(child, index);
    m_nodes[static_cast<size_t>(index)].end = static_cast<int>(m_nodes.size());
}

void CanvasSystem::RebuildNodes() {
    Engine* engine = Engine::Current();
    const uint64_t version = engine ? engine->structureVersion() : 0;
    // Version 0 means there is no engine to report changes, so the list is then rebuilt on every
    // call.
    if (version != 0 && version == m_nodesVersion && m_nodeCanvases == canvases) return;
    m_nodesVersion = version;
    m_nodeCanvases = canvases;
    m_nodes.clear();
    for (Canvas* c : canvases)
        if (c->isRootCanvas()) AddNodes(c->sceneObject(), -1);
    m_sizes.resize(m_nodes.size());
}

void CanvasSystem::Rebuild() {
    if (!layouts.empty()) {
        m_layoutOrder.clear();
        for (size_t i = 0; i < layouts.size(); ++i) {
            LayoutController* l = layouts[i];
            if (auto* c = dynamic_cast<Component*>(l); c && c->isActiveAndEnabled())
                m_layoutOrder.push_back({l, Depth(c->sceneObject()), l->LayoutPhase(), i});
        }
        // Registration order breaks ties, so the order is the same as a stable sort's.
        std::sort(m_layoutOrder.begin(), m_layoutOrder.end(), [](const LayoutEntry& a, const LayoutEntry& b) {
            // Outer objects go first, then the lower phase on the same depth.
            if (a.depth != b.depth) return a.depth < b.depth;
            if (a.phase != b.phase) return a.phase < b.phase;
            return a.index < b.index;
        });
        for (auto& e : m_layoutOrder)
            e.layout->SetLayout();
    }
    if (canvases.empty()) return;
    RebuildNodes();
    // Top down: each rectangle is laid out from its parent's, which this pass has just done.
    for (size_t i = 0; i < m_nodes.size();) {
        const Node& n = m_nodes[i];
        if (!n.object->activeInHierarchy()) {
            // Jumps past the whole inactive subtree. Its entries in m_sizes stay stale, but no
            // visited node has a parent in there.
            i = static_cast<size_t>(n.end);
            continue;
        }
        if (RectTransform* rt = n.rect) {
            const Node* parent = n.parent >= 0 ? &m_nodes[static_cast<size_t>(n.parent)] : nullptr;
            if (!parent) {
                // A tree's top may hang under rectangles outside any canvas.
                rt->SyncChain();
                m_sizes[i] = rt->rect().size();
            } else {
                // Under a parent without a RectTransform, the child is laid out against a zero
                // size.
                const Vector2 parentSize =
                    parent->rect ? m_sizes[static_cast<size_t>(n.parent)] : Vector2(0.0f);
                rt->SyncUnder(parent->rect, parentSize);
                m_sizes[i] = rt->SizeIn(parentSize);
            }
        }
        ++i;
    }
}

} // namespace sky
