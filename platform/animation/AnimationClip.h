#pragma once
// An animation clip as data: its length and looping, the root motion it carries (a velocity and a turn rate),
// events at clip times that call a named handler on the animated object, and optional key poses per bone.

#include "platform/core/Math.h"

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace sky {

struct AnimationEvent {
    float time = 0;           // seconds into the clip
    std::string functionName; // handler called on the animated object's components
    std::any parameter;
};

struct BoneKey {
    float time = 0;
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// Local poses of one bone (a descendant of the animated object, found by name).
struct BoneTrack {
    std::string bone;
    bool writesPosition = true; // rotation-only tracks leave the bone's position alone
    std::vector<BoneKey> keys;  // sorted by time
    // Pose at a clip time, held at the first and last key outside them.
    void Sample(float time, Vector3& position, Quaternion& rotation) const;
};

class AnimationClip {
public:
    // Throws std::invalid_argument for a length that is not positive.
    AnimationClip(std::string name, float length, bool loop = false);
    static std::shared_ptr<AnimationClip> Create(std::string name, float length, bool loop = false);

    std::string name;
    float length;
    bool isLooping;
    Vector3 velocity{0.0f};             // root motion: metres per second in the animated object's own frame
    float turnRate = 0;                 // root motion: degrees per second about the object's up axis
    std::vector<AnimationEvent> events; // sorted by time
    std::vector<BoneTrack> tracks;

    AnimationClip& SetRootMotion(const Vector3& localVelocity, float degreesPerSecond = 0);
    // Throws std::invalid_argument for a time outside [0, length] or an empty handler name.
    AnimationClip& AddEvent(float time, std::string functionName, std::any parameter = {});
    AnimationClip& AddBoneKey(const std::string& bone, float time, const Quaternion& rotation);
    AnimationClip& AddBoneKey(const std::string& bone, float time, const Quaternion& rotation,
                              const Vector3& position);
    bool hasRootMotion() const { return velocity != Vector3(0.0f) || turnRate != 0; }

private:
    BoneTrack& Track(const std::string& bone, bool withPosition, float time);
};

} // namespace sky
