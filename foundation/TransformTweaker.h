#pragma once
// Authoring aid: copies the chosen parts of one transform onto another, optionally down matching children.

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

class TransformTweaker : public sky::Component {
public:
    sky::Ref<sky::SceneObject> TargetTransform;
    sky::Ref<sky::SceneObject> ChangeableTransform;
    bool copyPosition = false;
    bool copyRotation = false;
    bool copyScale = false;
    bool copyLocalValue = false;
    bool recursive = false;
    int howDeep = 10;

    void Tweak();

private:
    void Copy(sky::Transform& from, sky::Transform& to) const;
    void Walk(sky::Transform& from, sky::Transform& to, int& expanded) const;
};
