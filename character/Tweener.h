#pragma once
// Moves or turns scene objects to a target over a time, every running tween advancing once per physics
// step, with an optional callback when one ends. One instance lives under the camera rig's root.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <functional>
#include <memory>
#include <vector>

class Tweener : public sky::Component {
public:
    using OnFinish = std::function<void()>;

    class Tween {
    public:
        virtual ~Tween() = default;
        sky::Ref<sky::SceneObject> Transform; // the object moved
        float Time = 0.0f;                    // duration, seconds
        float Timeout = 0.0f;                 // elapsed, seconds
        OnFinish callback;
        virtual void Update() = 0;
    };
    class TweenPos : public Tween {
    public:
        sky::Vector3 TargetPos{0.0f}, StartPos{0.0f};
        void Update() override;
    };
    class TweenRot : public Tween {
    public:
        sky::Quaternion TargetRot{1.0f, 0.0f, 0.0f, 0.0f}, StartRot{1.0f, 0.0f, 0.0f, 0.0f};
        void Update() override;
    };

    // The registered runner; when there is none, a new one on a child "Tweener" of the camera rig's root.
    static Tweener* Instance();

    // A tween from the object's present world position (rotation) to the target over `time` seconds.
    void MoveTo(sky::Transform& trans, const sky::Vector3& targetPos, float time, OnFinish onFinish = {});
    void RotateTo(sky::Transform& trans, const sky::Quaternion& rot, float time, OnFinish onFinish = {});

    size_t RunningCount() const { return tweens.size(); }

    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;

private:
    static sky::Ref<Tweener> instance;
    std::vector<std::unique_ptr<Tween>> tweens;
    std::vector<Tween*> finishedTweens;
};
