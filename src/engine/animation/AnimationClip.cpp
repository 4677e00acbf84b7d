/*
 * Stores keyframes for the parts of a figure and turns them into poses. The key methods find or
 * create a part's track and insert in time order, which the binary search in bracket relies on.
 * For playback, localTime maps running seconds into the clip, sample reads one track at that time,
 * and blendPoses mixes two poses. Position, rotation and scale are handled separately, with flags
 * telling which of them a pose carries.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Keeps the keys sorted, with one key per time: a second key at exactly the same time replaces the
// value.
template <class T>
void insertKey(std::vector<Keyframe<T>>& keys, float time, T value) {
    auto it = std::lower_bound(keys.begin(), keys.end(), time, [](const Keyframe<T>& k, float t) { return k.time < t; });
    if (it != keys.end() && it->time == time) {
        it->value = value;
        return;
    }
    keys.insert(it, Keyframe<T>{time, value});
}

// The two keys around `time` and the weight of the second; false when there are no keys.
template <class T>
bool bracket(const std::vector<Keyframe<T>>& keys, float time, const T*& a, const T*& b, float& t) {
    if (keys.empty()) return false;
    // Outside the keys the nearest end value holds, with both pointers on it and weight 0. A track
    // with a single key is answered by these two checks.
    if (time <= keys.front().time) {
        a = b = &keys.front().value;
        t = 0;
        return true;
    }
    if (time >= keys.back().time) {
        a = b = &keys.back().value;
        t = 0;
        return true;
    }
    // The checks above leave the time strictly between the first and last key, so both *it and the
    // key before it exist. Keys at 1 and 3 with time 1.5 give a weight of 0.25.
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float v, const Keyframe<T>& k) { return v < k.time; });
    const Keyframe<T>& k1 = *it;
    const Keyframe<T>& k0 = *(it - 1);
    a = &k0.value;
    b = &k1.value;
    const float span = k1.time - k0.time;
    t = span > 0 ? (time - k0.time) / span : 1.0f;
    return true;
}

float dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// A length of almost zero gives a default Quat instead of dividing by it.
Quat normalized(Quat q) {
    const float l = std::sqrt(dot(q, q));
    return l > 1e-12f ? Quat{q.x / l, q.y / l, q.z / l, q.w / l} : Quat{};
}

// A straight blend along the shorter way round, normalised.
Quat nlerp(Quat a, Quat b, float t) {
    // A quaternion and its negative are the same rotation, so flipping one changes only the way
    // round.
    if (dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return normalized({lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerp(a.z, b.z, t), lerp(a.w, b.w, t)});
}

}  // namespace

// Adds an empty track on first use, whereas findTrack returns null and leaves the clip unchanged.
PartTrack& AnimationClip::track(const std::string& part) {
    for (PartTrack& t : tracks)
        if (t.part == part) return t;
    tracks.push_back(PartTrack{part, {}, {}, {}});
    return tracks.back();
}

const PartTrack* AnimationClip::findTrack(const std::string& part) const {
    for (const PartTrack& t : tracks)
        if (t.part == part) return &t;
    return nullptr;
}

AnimationClip& AnimationClip::positionKey(const std::string& part, float time, Vec3 value) {
    insertKey(track(part).position, time, value);
    return *this;
}

AnimationClip& AnimationClip::rotationKey(const std::string& part, float time, Quat value) {
    insertKey(track(part).rotation, time, value);
    return *this;
}

AnimationClip& AnimationClip::scaleKey(const std::string& part, float time, Vec3 value) {
    insertKey(track(part).scale, time, value);
    return *this;
}

float AnimationClip::localTime(double seconds) const {
    // Written as a negation so that a NaN length is caught along with zero and negative ones.
    if (!(length > 0)) return 0;
    if (seconds <= 0) return 0;
    // For a length of 2, 5 seconds give 2 without looping and 1 with it; a looping clip is back at
    // 0 at exactly 2 seconds. The remainder is taken in double, before narrowing, to keep
    // precision over long running times.
    if (!loop) return seconds >= length ? length : static_cast<float>(seconds);
    return static_cast<float>(std::fmod(seconds, static_cast<double>(length)));
}

PartPose AnimationClip::sample(const PartTrack& track, float time) {
    PartPose p;
    const Vec3 *va = nullptr, *vb = nullptr;
    const Quat *qa = nullptr, *qb = nullptr;
    float t = 0;
    if (bracket(track.position, time, va, vb, t)) {
        p.position = Vec3::lerp(*va, *vb, t);
        p.hasPosition = true;
    }
    if (bracket(track.rotation, time, qa, qb, t)) {
        // Neighbouring keys are close: a normalised blend is as good as a spherical one there, and
        // far cheaper for hundreds of figures a frame.
        p.rotation = t == 0 ? *qa : nlerp(*qa, *qb, t);
        p.hasRotation = true;
    }
    if (bracket(track.scale, time, va, vb, t)) {
        p.scale = Vec3::lerp(*va, *vb, t);
        p.hasScale = true;
    }
    return p;
}

Quat slerp(Quat a, Quat b, float t) {
    float c = dot(a, b);
    if (c < 0) {  // the shorter way round
        b = {-b.x, -b.y, -b.z, -b.w};
        c = -c;
    }
    if (c > 0.9995f) return nlerp(a, b, t);  // nearly the same: exact enough and stable
    const float angle = std::acos(std::clamp(c, -1.0f, 1.0f));
    // For unit quaternions the cosine is now between 0 and 0.9995, so the sine is well away from
    // zero and can be divided by.
    const float s = std::sin(angle);
    const float wa = std::sin((1 - t) * angle) / s;
    const float wb = std::sin(t * angle) / s;
    return normalized({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

// What only one pose carries is blended against the rest transform: position 4 in a, none in b and
// rest 0 give 3 at weight 0.25. What neither carries stays unset, so the rest value is not forced
// on it.
PartPose blendPoses(const PartPose& a, const PartPose& b, float weightOfB, const Transform& rest) {
    PartPose out;
    // Weights outside 0 to 1 are clamped, so a blend never goes beyond either pose.
    const float w = clamp01(weightOfB);
    if (a.hasPosition || b.hasPosition) {
        out.position = Vec3::lerp(a.hasPosition ? a.position : rest.position, b.hasPosition ? b.position : rest.position, w);
        out.hasPosition = true;
    }
    if (a.hasRotation || b.hasRotation) {
        out.rotation = slerp(a.hasRotation ? a.rotation : rest.rotation, b.hasRotation ? b.rotation : rest.rotation, w);
        out.hasRotation = true;
    }
    if (a.hasScale || b.hasScale) {
        out.scale = Vec3::lerp(a.hasScale ? a.scale : rest.scale, b.hasScale ? b.scale : rest.scale, w);
        out.hasScale = true;
    }
    return out;
}

}  // namespace engine
