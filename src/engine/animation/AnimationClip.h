#pragma once
// An animation clip as authored data: for each named part of a skeleton, keyframed position,
// rotation and scale tracks over the clip's length. A channel without keys leaves the part's rest
// pose for that channel alone, so a walk clip can move legs and arms and leave the head as built.
// Clips are plain values; figures share them through SharedClip.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

template <class T>
struct Keyframe {
    float time = 0;  // seconds from the clip's start
    T value{};
};

// The keys of one part; each list is sorted by time (AnimationClip::addKey keeps them so).
struct PartTrack {
    std::string part;  // the part object's name
    std::vector<Keyframe<Vec3>> position;
    std::vector<Keyframe<Quat>> rotation;
    std::vector<Keyframe<Vec3>> scale;
};

// One part's pose as a clip or a blend of clips sets it; unset channels keep the rest pose.
struct PartPose {
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};
    bool hasPosition = false;
    bool hasRotation = false;
    bool hasScale = false;
};

struct AnimationClip {
    std::string name;
    float length = 1;   // seconds; a clip shorter than one frame still ends
    bool loop = false;  // a looping clip wraps; a non-looping one holds its last pose
    std::vector<PartTrack> tracks;

    // The track of the part, created on first use.
    PartTrack& track(const std::string& part);
    const PartTrack* findTrack(const std::string& part) const;
    // Adds keys keeping each list sorted (a key at the same time replaces the earlier one).
    AnimationClip& positionKey(const std::string& part, float time, Vec3 value);
    AnimationClip& rotationKey(const std::string& part, float time, Quat value);
    AnimationClip& rotationKey(const std::string& part, float time, Vec3 eulerDegrees) {
        return rotationKey(part, time, Quat::euler(eulerDegrees));
    }
    AnimationClip& scaleKey(const std::string& part, float time, Vec3 value);

    // The local time of a clip played for `seconds`: wrapped when looping, held at the end otherwise.
    float localTime(double seconds) const;
    // The pose of one track at a local time (linear between keys, held before the first and after the last).
    static PartPose sample(const PartTrack& track, float time);
};

using SharedClip = std::shared_ptr<const AnimationClip>;

// Spherical interpolation along the shorter arc.
Quat slerp(Quat a, Quat b, float t);
// Blends two poses channel by channel; a channel set on only one side blends against `rest`.
PartPose blendPoses(const PartPose& a, const PartPose& b, float weightOfB, const Transform& rest);

}  // namespace engine
