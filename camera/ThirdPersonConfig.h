#pragma once
// Tuning of the third-person camera. The two classes hold identical defaults; each reads its own text.

#include "camera/Config.h"

class ThirdPersonConfig : public Config {
public:
    std::string ClassName() const override { return "ThirdPersonConfig"; }
    void LoadDefault() override;
    void Awake() override { LoadDefault(); }
};

class ThirdPersonConfigBIG : public Config {
public:
    std::string ClassName() const override { return "ThirdPersonConfigBIG"; }
    void LoadDefault() override;
    void Awake() override { LoadDefault(); }
};
