/*
 * Runs timed moves and turns from one list. MoveTo and RotateTo append a tween holding its start,
 * target and optional callback; FixedUpdate advances the list, calls back the tweens whose time is
 * up and removes them after the loop. Two moves on one object both run, and the later one in the
 * list has the last word.
 */
#include "character/Tweener.h"

#include "camera/CameraInstance.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

#include <algorithm>

sky::Ref<Tweener> Tweener::instance;

Tweener* Tweener::Instance() {
    if (Tweener* t = instance.Get(); t && !t->IsDestroying()) return t;
    instance = CameraInstance::CreateInstance<Tweener>("Tweener");
    return instance.Get();
}

void Tweener::Awake() {
    instance = this;
    tweens.clear();
    finishedTweens.clear();
}

void Tweener::OnDestroy() {
    // Checked so that the late destruction of an old instance doesn't unregister its replacement.
    if (instance.Get() == this) instance = nullptr;
}

void Tweener::MoveTo(sky::Transform& trans, const sky::Vector3& targetPos, float time, OnFinish onFinish) {
    auto t = std::make_unique<TweenPos>();
    t->Transform = trans.sceneObject();
    t->Time = time;
    t->callback = std::move(onFinish);
    t->StartPos = trans.position();
    t->TargetPos = targetPos;
    tweens.push_back(std::move(t));
}

void Tweener::RotateTo(sky::Transform& trans, const sky::Quaternion& rot, float time, OnFinish onFinish) {
    auto t = std::make_unique<TweenRot>();
    t->Transform = trans.sceneObject();
    t->Time = time;
    t->callback = std::move(onFinish);
    t->StartRot = trans.rotation();
    t->TargetRot = rot;
    tweens.push_back(std::move(t));
}

void Tweener::TweenPos::Update() {
    Timeout += sky::Time::deltaTime();
    // Half a second into a 2 second move gives 0.25. The clamp makes an overshooting last step
    // land on the target, and a zero time goes there in one step.
    const float k = Time > 0.0f ? sky::Mathf::Clamp01(Timeout / Time) : 1.0f;
    Transform->transform().SetPosition(StartPos + (TargetPos - StartPos) * k);
}

void Tweener::TweenRot::Update() {
    Timeout += sky::Time::deltaTime();
    const float k = Time > 0.0f ? sky::Mathf::Clamp01(Timeout / Time) : 1.0f;
    Transform->transform().SetRotation(sky::Quat::Slerp(StartRot, TargetRot, k));
}

void Tweener::FixedUpdate() {
    // Tweens started by a callback during the pass wait for the next one.
    const size_t count = tweens.size();
    for (size_t i = 0; i < count; ++i) {
        // The plain pointer stays good even if a callback adds a tween and the vector reallocates,
        // since the tween itself doesn't move.
        Tween* t = tweens[i].get();
        // A tween whose object is gone has nothing left to move; its callback would reach a dead owner.
        if (!t->Transform) {
            finishedTweens.push_back(t);
            continue;
        }
        t->Update();
        if (t->Time <= t->Timeout) {
            if (t->callback) t->callback();
            finishedTweens.push_back(t);
        }
    }
    if (finishedTweens.empty()) return;
    std::erase_if(tweens, [this](const std::unique_ptr<Tween>& t) {
        return std::find(finishedTweens.begin(), finishedTweens.end(), t.get()) != finishedTweens.end();
    });
    // Emptied at once, as the erase has freed the tweens these pointers name.
    finishedTweens.clear();
}
