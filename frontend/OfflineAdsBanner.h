#pragma once
// The game's own banner, drawn from an authored picture for each way the screen is held.

#include "frontend/ScreenOrientation.h"
#include "platform/core/Component.h"

#include <string>

class OfflineAdsBanner : public sky::Component {
public:
    std::string Land; // sprite names
    std::string Port;

    // The picture of the orientation on this object's image; other orientations leave it.
    void SetOrientation(ScreenOrientation orientation);
};
