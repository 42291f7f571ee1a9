#pragma once
// Small object helpers of the camera code that tolerate missing objects.

#include <string>

namespace sky {
class SceneObject;
}

namespace CharacterUtils {

class Debug {
public:
    static void SetActive(sky::SceneObject* object, bool status);
    static bool IsActive(const sky::SceneObject* object);
    // Children first, then the object itself.
    static void SetActiveRecursively(sky::SceneObject* object, bool status);
    // Deferred destruction of a live object.
    static void Destroy(sky::SceneObject* object);
    // Logs "Assert! " + message as an error when the condition is false.
    static void Assert(bool condition, const std::string& message);
    static void Log(const std::string& message);
};

} // namespace CharacterUtils
