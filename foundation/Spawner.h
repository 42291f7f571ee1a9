#pragma once
// Stress test of activation: many copies of one template, a hundred of them flipped on or off each frame.

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

#include <string>
#include <vector>

class Spawner : public sky::Component {
public:
    static constexpr int FlipsPerFrame = 100;

    std::string m_Prefab; // template of the copies
    int count = 10000;

    void Start() override;
    void Update() override;

    const std::vector<sky::Ref<sky::SceneObject>>& Copies() const { return copies; }

private:
    std::vector<sky::Ref<sky::SceneObject>> copies;
};
