/*
 * Wraps scene object and log calls, with null checks on the object helpers.
 */
#include "camera/Debug.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace CharacterUtils {

void Debug::SetActive(sky::SceneObject* object, bool status) {
    if (object) object->SetActive(status);
}

bool Debug::IsActive(const sky::SceneObject* object) {
    // A null object counts as inactive.
    return object && object->activeSelf();
}

void Debug::SetActiveRecursively(sky::SceneObject* object, bool status) {
    if (!object) return;
    for (auto* child : object->children())
        SetActiveRecursively(child, status);
    object->SetActive(status);
}

void Debug::Destroy(sky::SceneObject* object) {
    // The IsDestroying test makes a repeated call on the same object do nothing.
    if (object && !object->IsDestroying()) sky::Destroy(object);
}

void Debug::Assert(bool condition, const std::string& message) {
    // A failed condition is only logged; execution carries on.
    if (!condition) sky::Log::Error("Assert! " + message);
}

void Debug::Log(const std::string& message) {
    sky::Log::Info(message);
}

} // namespace CharacterUtils
