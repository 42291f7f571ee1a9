#pragma once
// The camera rig's root object "GameCamera" and the rig's singletons made on demand beneath it.

#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

#include <string>

class CameraInstance {
public:
    static constexpr const char* RootName = "GameCamera";

    // The cached root, else the scene object of that name, else a new empty one; cached in every case.
    static sky::SceneObject* GetCameraRoot();

    // The first T on the root or below it; else a new child `name` of the root carrying a new T.
    template <class T> static T* CreateInstance(const std::string& name) {
        sky::SceneObject* root = GetCameraRoot();
        if (T* found = root->GetComponentInChildren<T>(true)) return found;
        return sky::SceneObject::Create(name, root)->AddComponent<T>();
    }

private:
    static sky::Ref<sky::SceneObject> cameraRoot;
};
