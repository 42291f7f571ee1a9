#pragma once
// The benchmark's object-creation test: fills the scene with fresh copies of authored templates (not from
// the pool), keeping at most `MaxObjectOnScene` of them. Each failed creation costs 10 points; as a pure
// load generator it only weighs on the other tests of its group.

#include "foundation/PerformanceTest.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"

#include <string>
#include <vector>

class InstantiateTest : public PerformanceTest {
public:
    struct Point {
        sky::Vector3 position{0.0f};
        sky::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    std::vector<std::string> InstantiateObjects; // template names
    std::vector<Point> InstantiatePoints;
    float MaxObjectOnScene = 50.0f;
    float InstantiateObjectsCount = 100.0f; // objects to create in all
    float timer = 0.0f;
    float Counter = 1.0f;                                   // objects per physics step
    int count = 0;                                          // creations tried so far
    std::vector<sky::Ref<sky::SceneObject>> ObjectsInScene; // oldest first
    bool isInit = false;

    void Init() override;
    void EndTesting() override;
    void FixedUpdate() override;

private:
    void CreateObject();
};
