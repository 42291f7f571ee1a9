#pragma once
// Marks an object the camera collision passes through, for every camera mode or only for some.

#include "camera/ModeType.h"
#include "platform/core/Component.h"

#include <vector>

class IgnoreCollision : public sky::Component {
public:
    std::vector<Modes::Type> NeededCameraMods; // empty: every mode

    // True when the list is empty or holds the type of the director's current mode.
    bool IsWorkingForCurrentCamera() const;
};
