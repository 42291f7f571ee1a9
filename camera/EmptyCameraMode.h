#pragma once
// A mode that leaves the camera where the previous mode or a cutscene put it, only turning it to the
// followed object when activated.

#include "camera/CameraMode.h"
#include "camera/Config.h"

// Its tuning: the single mode "Default" with "Orthographic" false.
class EmptyConfig : public Config {
public:
    std::string ClassName() const override { return "EmptyConfig"; }
    void LoadDefault() override;
    void Awake() override { LoadDefault(); }
};

class EmptyCameraMode : public CameraMode {
public:
    Modes::Type Type() const override { return Modes::Type::None; }
    void Init() override;
};
