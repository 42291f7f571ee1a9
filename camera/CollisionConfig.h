#pragma once
// Tuning of the camera collision: distances, smoothing fractions, the tags it skips and the view test.

#include "camera/Config.h"

class CollisionConfig : public Config {
public:
    std::string ClassName() const override { return "CollisionConfig"; }
    void LoadDefault() override;
    void Awake() override { LoadDefault(); }
};
