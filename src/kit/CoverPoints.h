#pragma once
// Places to hide from the player: points on the navigation mesh just beside the scene's solid
// obstacles (walls, rocks, crates, trunks: static colliders that block navigation and stand high
// enough to hide a standing body's chest). The candidates are found once per scene, the first
// time a soldier asks, and kept on the object "_KitCoverPoints"; whether one hides from the
// player is asked of the physics world when a soldier chooses.

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace kit {

struct CoverChoice {
    engine::Vec3 point;     // where to stand, on the mesh
    engine::Vec3 peekPoint;  // a step aside from it that looks past the obstacle
};

class CoverPoints : public engine::Component {
public:
    static constexpr float kStandOff = 0.75f;   // metres from the obstacle's side
    static constexpr float kChestHeight = 1.2f; // a body is hidden when this is out of sight
    static constexpr int kMostRaysPerChoice = 12;

    // The scene's cover points (built on first use).
    static CoverPoints& ofScene();

    // The hidden point nearest to `from` within `searchRadius`, as seen from `threatEye`; with
    // `fartherThan` > 0 only points at least that far from the threat. `sideways` (0..1) prefers
    // points off the line between the threat and `from` (a flank). Nullopt when none hides.
    std::optional<CoverChoice> choose(engine::Vec3 from, engine::Vec3 threatEye, float searchRadius,
                                      float fartherThan = 0, float sideways = 0) const;
    // Whether a body standing at `feet` is hidden from `threatEye` by something solid.
    static bool hides(engine::Vec3 feet, engine::Vec3 threatEye);

    const std::vector<engine::Vec3>& points() const { return points_; }

private:
    void build();
    std::vector<engine::Vec3> points_;
    std::vector<engine::Vec3> obstacleCentres_;  // the obstacle each point stands beside
};

}  // namespace kit
