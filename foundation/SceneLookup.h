#pragma once
// Registration of the managers that look themselves up: `Instance` is the registered one, or else the
// first one found in the scene (which is then registered).

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

template <class T> T* RegisteredOrFirstFound(sky::Ref<T>& slot) {
    if (T* live = slot.Get(); live && !live->IsDestroying()) return live;
    slot = sky::Engine::Current() ? sky::FindObjectOfType<T>() : nullptr;
    return slot.Get();
}

// A newly made component registers itself unless a live one is registered.
template <class T> void RegisterUnlessLive(sky::Ref<T>& slot, T* self) {
    if (T* live = slot.Get(); !live || live->IsDestroying()) slot = self;
}

template <class T> void Unregister(sky::Ref<T>& slot, const T* self) {
    if (slot.Get() == self) slot.Reset();
}
