#pragma once
// Tuning of the death camera: one mode.

#include "camera/Config.h"

class DeadConfig : public Config {
public:
    std::string ClassName() const override { return "DeadConfig"; }
    void LoadDefault() override;
    void Awake() override { LoadDefault(); }
};
