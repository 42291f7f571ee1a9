#pragma once
// Hierarchy and layer helpers shared by many components.

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

class ExtensionMethods {
public:
    // Detaches and destroys every child object of `t` (destruction itself happens at the end of frame).
    static void DestroyChildrens(sky::Transform& t);
    // True when bit (layer mod 32) of the mask is set.
    static bool LayerInMask(int mask, int layer);
    // g's live component of type T, or nothing (also for a missing g).
    template <class T> static T* MyGetComponent(const sky::SceneObject* g) {
        return g && !g->IsDestroying() ? g->GetComponent<T>() : nullptr;
    }
};
