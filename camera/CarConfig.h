#pragma once
// Tuning of the vehicle camera: one mode per vehicle family, identical in code.

#include "camera/Config.h"

class CarConfig : public Config {
public:
    std::string ClassName() const override { return "CarConfig"; }
    void LoadDefault() override;
    void Awake() override {
        Config::Awake();
        LoadDefault();
    }
};
