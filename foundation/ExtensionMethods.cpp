#include "foundation/ExtensionMethods.h"

#include "platform/core/Engine.h"

#include <cstdint>

void ExtensionMethods::DestroyChildrens(sky::Transform& t) {
    // Detaching first empties the list at once, so the loop ends even though destruction is deferred.
    while (t.childCount() > 0) {
        sky::Transform* child = t.GetChild(0);
        child->SetParent(nullptr);
        sky::Destroy(child->sceneObject());
    }
}

bool ExtensionMethods::LayerInMask(int mask, int layer) {
    int bit = ((layer % 32) + 32) % 32;
    return (static_cast<uint32_t>(mask) >> bit) & 1u;
}
