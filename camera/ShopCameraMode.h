#pragma once
// A mode that glides the camera to a place in front of the followed object (a shop preview stand) and
// turns it as that place is turned. It has no tuning.

#include "camera/CameraMode.h"

class ShopCameraMode : public CameraMode {
public:
    sky::Vector3 Indent{0.0f}; // where the camera stands, in the followed object's own axes
    float CameraSpeed = 1.0f;  // fraction of the way covered per second
    sky::Ref<sky::SceneObject> positionFinder;

    Modes::Type Type() const override { return Modes::Type::Shop; }
    void Init() override;
    void SetCameraTarget(sky::Transform* target) override;
    void SetCameraConfigMode(const std::string&) override {}
    void PostUpdate() override;

private:
    // Makes the "Position Finder" beside the followed object, once.
    void PlaceFinder();
};
