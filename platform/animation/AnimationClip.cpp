/*
 * Builds clips and samples their bone tracks. Events and bone keys are inserted with upper_bound,
 * which keeps each list sorted as it grows, and Sample needs that order for its binary search. The
 * adding calls check their time against the clip's length first and return the clip, so they can
 * be chained.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <stdexcept>

namespace sky {

void BoneTrack::Sample(float time, Vector3& position, Quaternion& rotation) const {
    // An empty track leaves the outputs as they were, so a caller fills them with a fallback pose
    // first.
    if (keys.empty()) return;
    if (time <= keys.front().time) {
        position = keys.front().position;
        rotation = keys.front().rotation;
        return;
    }
    if (time >= keys.back().time) {
        position = keys.back().position;
        rotation = keys.back().rotation;
        return;
    }
    // Times at or beyond both ends were handled above, so a key exists on each side. With keys at
    // 1 and 3, time 1.5 finds the key at 3 and gives t = 0.5 / 2 = 0.25.
    auto hi = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const BoneKey& k) { return t < k.time; });
    auto lo = hi - 1;
    float span = hi->time - lo->time;
    float t = span > 0 ? (time - lo->time) / span : 1.0f;
    position = Vec3::LerpUnclamped(lo->position, hi->position, t);
    rotation = Quat::Slerp(lo->rotation, hi->rotation, t);
}

AnimationClip::AnimationClip(std::string name_, float length_, bool loop)
    : name(std::move(name_)), length(length_), isLooping(loop) {
    // Written as a negation so that NaN is refused as well.
    if (!(length > 0)) throw std::invalid_argument("Animation clip '" + name + "' needs a positive length");
}

std::shared_ptr<AnimationClip> AnimationClip::Create(std::string name, float length, bool loop) {
    return std::make_shared<AnimationClip>(std::move(name), length, loop);
}

AnimationClip& AnimationClip::SetRootMotion(const Vector3& localVelocity, float degreesPerSecond) {
    velocity = localVelocity;
    turnRate = degreesPerSecond;
    return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string functionName, std::any parameter) {
    if (time < 0 || time > length)
        throw std::invalid_argument("Animation event '" + functionName + "' lies outside clip '" + name +
                                    "'");
    if (functionName.empty())
        throw std::invalid_argument("Animation event without a handler on clip '" + name + "'");
    // Goes behind events of the same time, so those fire in the order they were added.
    auto at = std::upper_bound(events.begin(), events.end(), time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events.insert(at, AnimationEvent{time, std::move(functionName), std::move(parameter)});
    return *this;
}

// Finds or creates the bone's track. The first key decides whether the track writes positions, and
// later keys must agree, or Sample would blend real positions with the zero placeholder of
// rotation-only keys. The reference holds only until another track is added.
BoneTrack& AnimationClip::Track(const std::string& bone, bool withPosition, float time) {
    if (time < 0 || time > length)
        throw std::invalid_argument("Key of bone '" + bone + "' lies outside clip '" + name + "'");
    for (auto& t : tracks) {
        if (t.bone != bone) continue;
        if (t.writesPosition != withPosition)
            throw std::invalid_argument("Bone '" + bone + "' of clip '" + name +
                                        "' mixes keys with and without a position");
        return t;
    }
    tracks.push_back(BoneTrack{bone, withPosition, {}});
    return tracks.back();
}

static void InsertKey(BoneTrack& track, const BoneKey& key) {
    auto at = std::upper_bound(track.keys.begin(), track.keys.end(), key.time,
                               [](float t, const BoneKey& k) { return t < k.time; });
    track.keys.insert(at, key);
}

AnimationClip& AnimationClip::AddBoneKey(const std::string& bone, float time, const Quaternion& rotation) {
    // The zero position is a placeholder; the false flag tells users of the track to ignore it.
    InsertKey(Track(bone, false, time), BoneKey{time, Vector3(0.0f), rotation});
    return *this;
}

AnimationClip& AnimationClip::AddBoneKey(const std::string& bone, float time, const Quaternion& rotation,
                                         const Vector3& position) {
    InsertKey(Track(bone, true, time), BoneKey{time, position, rotation});
    return *this;
}

} // namespace sky
