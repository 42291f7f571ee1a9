/*
 * Copies a local pose down two hierarchies, parent first, trying the same child index before
 * searching by name, which spares the search where both trees share an order.
 */
#include "foundation/Utils.h"

#include "platform/core/SceneObject.h"

void Utils::CopyTransforms(const sky::Transform& ethalon, sky::Transform& subject) {
    subject.SetLocalPosition(ethalon.localPosition());
    subject.SetLocalRotation(ethalon.localRotation());
    subject.SetLocalScale(ethalon.localScale());
    for (int i = 0; i < ethalon.childCount(); ++i) {
        sky::Transform* from = ethalon.GetChild(i);
        const std::string& name = from->sceneObject()->name();
        sky::Transform* to = nullptr;
        // The index is checked first, as the subject may have fewer children.
        if (i < subject.childCount() && subject.GetChild(i)->sceneObject()->name() == name)
            to = subject.GetChild(i);
        else if (auto* byName = subject.sceneObject()->FindChild(name))
            to = &byName->transform();
        if (to) CopyTransforms(*from, *to);
    }
}
