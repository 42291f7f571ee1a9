#pragma once
// What a layer of an animator is playing, and scripts attached to controller states. Each animator gets its
// own instances of a state's scripts, so a script may keep per-character fields.

#include "platform/animation/AnimationClip.h"

#include <memory>
#include <string>

namespace sky {

class Animator;

int AnimatorHash(const std::string& name);

struct AnimStateInfo {
    int shortNameHash = 0; // hash of the state's name
    int fullPathHash = 0;  // hash of "Layer.State"
    int tagHash = 0;
    // Cycles played: the whole part counts loops; a clip that does not loop keeps counting past 1.
    float normalizedTime = 0;
    float length = 0;          // seconds of one cycle at the state's own speed
    float speed = 1;           // the state's authored speed
    float speedMultiplier = 1; // the value of its speed parameter, 1 without one
    bool loop = false;

    bool IsName(const std::string& name) const {
        int h = AnimatorHash(name);
        return shortNameHash != 0 && (h == shortNameHash || h == fullPathHash);
    }
    bool IsTag(const std::string& tag) const { return shortNameHash != 0 && AnimatorHash(tag) == tagHash; }
};

struct AnimClipInfo {
    std::shared_ptr<const AnimationClip> clip;
    float weight = 0;
};

// A state that is entered is told before the state it replaces is told it was left (a state that replaces
// itself hears of its exit first); these, and each update, happen inside the animator's step.
class StateScript {
public:
    virtual ~StateScript() = default;
    virtual void OnStateEnter(Animator& /*animator*/, const AnimStateInfo& /*state*/, int /*layer*/) {}
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimStateInfo& /*state*/, int /*layer*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimStateInfo& /*state*/, int /*layer*/) {}
    // During the inverse-kinematics pass of a layer that has one.
    virtual void OnStateIK(Animator& /*animator*/, const AnimStateInfo& /*state*/, int /*layer*/) {}
};

} // namespace sky
