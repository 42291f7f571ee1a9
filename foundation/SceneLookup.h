#pragma once
// `Instance` of the managers that look themselves up: the registered one, or else the first one found in
// the scene (which is then registered).

#include "foundation/SceneInstance.h"
#include "platform/core/Engine.h"

template <class T> T* RegisteredOrFirstFound(SceneInstance<T>& slot) {
    if (T* live = slot.Get()) return live;
    slot.Set(sky::Engine::Current() ? sky::FindObjectOfType<T>() : nullptr);
    return slot.Get();
}
