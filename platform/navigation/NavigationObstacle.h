#pragma once
// A box or an upright cylinder cut out of the navigation mesh around its object (widened by the walker's
// radius), rebuilt as the object moves. By default it carves only once it has stood still for a moment.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <memory>

namespace sky {

struct ObstacleNative;

class NavigationObstacle final : public Component {
public:
    enum class Shape { Box, Cylinder };

    NavigationObstacle();
    ~NavigationObstacle() override;

    Shape shape = Shape::Box;
    Vector3 center{0.0f}; // local to the object
    Vector3 size{1.0f};   // box, local
    float radius = 0.5f;  // cylinder, upright
    float height = 2.0f;
    // Carve only after standing still for `timeToStationary` seconds (moves under `moveThreshold` count as
    // standing still); off, the cut follows the object wherever it moves.
    bool carveOnlyStationary = true;
    float moveThreshold = 0.1f;
    float timeToStationary = 0.5f;

    // Whether the mesh has (or is about to have) the cut.
    bool isCarving() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationWorld;
    std::unique_ptr<ObstacleNative> m;
};

} // namespace sky
