/*
 * Copies the selected parts from `TargetTransform` to `ChangeableTransform`, then, when recursive,
 * walks both hierarchies together, pairing children by name. Missing objects or an empty selection
 * end it with a warning before anything is changed.
 */
#include "foundation/TransformTweaker.h"

#include "platform/core/Log.h"

using namespace sky;

void TransformTweaker::Tweak() {
    if (!TargetTransform || !ChangeableTransform) {
        Log::Warning("Not set target transform or changable transform");
        return;
    }
    if (!copyPosition && !copyRotation && !copyScale) {
        Log::Warning("At least one option should be selected in 'what to copy'");
        return;
    }
    Transform& from = TargetTransform->transform();
    Transform& to = ChangeableTransform->transform();
    Copy(from, to);
    if (recursive) {
        int expanded = 0;
        Walk(from, to, expanded);
    }
}

void TransformTweaker::Copy(Transform& from, Transform& to) const {
    if (copyPosition) {
        if (copyLocalValue)
            to.SetLocalPosition(from.localPosition());
        else
            to.SetPosition(from.position());
    }
    if (copyRotation) {
        if (copyLocalValue)
            to.SetLocalRotation(from.localRotation());
        else
            to.SetRotation(from.rotation());
    }
    // Scale is copied as the local value whichever space is chosen for position and rotation.
    if (copyScale) to.SetLocalScale(from.localScale());
}

// The counter runs over the whole walk, so howDeep bounds how many objects are expanded in total.
void TransformTweaker::Walk(Transform& from, Transform& to, int& expanded) const {
    // With `howDeep` at 1 only the root is expanded: its matching children are still copied, but
    // theirs are not.
    if (++expanded > howDeep) return;
    for (int i = 0; i < to.childCount(); ++i) {
        Transform* child = to.GetChild(i);
        // The first source child with the name wins, so two target children of the same name copy
        // the same source.
        Transform* match = nullptr;
        for (int j = 0; j < from.childCount() && !match; ++j)
            if (from.GetChild(j)->sceneObject()->name() == child->sceneObject()->name())
                match = from.GetChild(j);
        if (!match) continue;
        // A parent is set before its children; moved afterwards, it would carry away children
        // already placed by world position.
        Copy(*match, *child);
        Walk(*match, *child, expanded);
    }
}
