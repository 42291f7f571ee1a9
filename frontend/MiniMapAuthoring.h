#pragma once
// Authoring pieces of the mini-map: the marker of the map's world rectangle, the legend's holder, and the
// tool that photographs the world rectangle from above to make the map picture.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <string>

// Marks the map's world rectangle (a rectangle on the same object); drawn in this colour while authoring.
class WorldSpaceForMiniMap : public sky::Component {
public:
    sky::Color GizmoColor{1.0f, 1.0f, 1.0f, 0.75f};
};

class MapLegendManager : public sky::Component {};

class SnapShotForMiniMap : public sky::Component {
public:
    int Width = 1024;
    int Height = 1024;

    // Renders the world rectangle straight from above into "MapSnapshot_<scene>_<w>x<h>_<time>.png" in the
    // app's data folder, makes it the scene map's picture and returns the file's path. Throws
    // std::runtime_error "Not find world space!" when the scene marks no world rectangle.
    std::string CreateNewMinimapSnapshot();
    static std::string SnapshotName(const std::string& scene, int width, int height);
};
