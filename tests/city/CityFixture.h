#pragma once
// Shared pieces of the lane and population tests: hand-made road maps and a scene with the sector grid
// (10 x 10 sectors of 100 m centred on the origin) and a traffic manager.

#include "city/RoadMap.h"
#include "city/TrafficManager.h"
#include "foundation/SectorManager.h"
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>

namespace citytest {

// A road map written point by point; links are made both ways unless asked otherwise.
struct MapBuilder {
    std::shared_ptr<RoadMap> map = std::make_shared<RoadMap>();

    int Point(const sky::Vector3& at, int lanes = 1) {
        RoadMapPoint p;
        p.Point = at;
        p.LineCount = lanes;
        map->Add(std::move(p));
        return map->Count() - 1;
    }
    void Link(int a, int b, float spacer = 0.0f) {
        map->Item(a).links.push_back({b, spacer});
        map->Item(b).links.push_back({a, spacer});
    }
    void Chain(std::initializer_list<int> points, float spacer = 0.0f) {
        const int* prev = nullptr;
        for (const int& p : points) {
            if (prev) Link(*prev, p, spacer);
            prev = &p;
        }
    }
    const RoadMapPoint& operator[](int i) const { return map->Item(i); }
};

// Centre of grid cell (x, z), sector x + 10 z.
inline sky::Vector3 SectorCentre(int x, int z) {
    return {-450.0f + 100.0f * static_cast<float>(x), 0.0f, -450.0f + 100.0f * static_cast<float>(z)};
}

class TrafficScene : public ::testing::Test {
protected:
    void SetUp() override {
        sky::SceneObject::Create("SectorManager")->AddComponent<SectorManager>();
        traffic = sky::SceneObject::Create("TrafficManager")->AddComponent<TrafficManager>();
    }

    sky::Engine engine;
    TrafficManager* traffic = nullptr;
};

} // namespace citytest
