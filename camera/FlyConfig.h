#pragma once
// Tuning of the flight camera: gliding and rope flight, identical in code.

#include "camera/Config.h"

class FlyConfig : public Config {
public:
    std::string ClassName() const override { return "FlyConfig"; }
    void LoadDefault() override;
    void Awake() override { LoadDefault(); }
};
