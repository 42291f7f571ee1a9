#pragma once
// The stars of the win panel: all hidden when the panel is made, the first n shown for a won level.

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

#include <vector>

class WinnerStarsController : public sky::Component {
public:
    std::vector<sky::Ref<sky::SceneObject>> Stars;

    // Shows the first `starsCount` stars; the others keep their state.
    void SetStarts(int starsCount);

    void Awake() override;
};
