#pragma once
// A baked lane graph (one for roads, one for sidewalks): a flat list of points whose links name other
// points of the same list by index. Read-only at run time, so points can be held by address.

#include "foundation/BaseListScriptable.h"
#include "platform/core/Math.h"

#include <limits>
#include <memory>
#include <string>
#include <vector>

struct RoadMapLink {
    int index = 0;                // the target point's position in the map's list
    float SpacerLineWidth = 0.0f; // centre line to the inner edge of lane 1 (half the median)
};

struct RoadMapPoint {
    sky::Vector3 Point{0.0f};
    std::vector<RoadMapLink> links;
    int LineCount = 1;                                    // lanes per direction, 1 nearest the centre
    float SpeedLimit = std::numeric_limits<float>::max(); // km/h; the largest float means no limit
};

class RoadMap : public BaseListScriptable<RoadMapPoint> {
public:
    // The point a link leads to.
    const RoadMapPoint& Target(const RoadMapLink& link) const { return Item(link.index); }

    // The asset's text: {"m_Details": [{"Point": [x, y, z], "links": [{"index", "SpacerLineWidth"}],
    // "LineCount", "SpeedLimit"}]}, floats written with just enough digits to read back exactly.
    std::string ToJson() const;
    // Throws std::runtime_error naming what is wrong (unreadable text, a link outside the list).
    static std::shared_ptr<RoadMap> FromJson(const std::string& text);
    // The named asset, or null with the error logged when it is missing or unreadable.
    static std::shared_ptr<RoadMap> Load(const std::string& assetName);
};
