#pragma once
// The names of a figure's parts and of its animation triggers and states. Part names are the
// child objects' names under the figure's root; every clip keys these names.
//
//   FigureRoot (Animator)
//     Hips
//       Torso
//         Head
//         ArmL / ArmR          (upper arm, pivot at the shoulder)
//           ForearmL / ForearmR (pivot at the elbow; ForearmR holds "Gun" when armed)
//       LegL / LegR             (thigh, pivot at the hip)
//         ShinL / ShinR         (pivot at the knee)

#include <array>
#include <string_view>

namespace forgeon::scenes::figure {

inline constexpr std::string_view kHips = "Hips";
inline constexpr std::string_view kTorso = "Torso";
inline constexpr std::string_view kHead = "Head";
inline constexpr std::string_view kArmL = "ArmL";
inline constexpr std::string_view kArmR = "ArmR";
inline constexpr std::string_view kForearmL = "ForearmL";
inline constexpr std::string_view kForearmR = "ForearmR";
inline constexpr std::string_view kLegL = "LegL";
inline constexpr std::string_view kLegR = "LegR";
inline constexpr std::string_view kShinL = "ShinL";
inline constexpr std::string_view kShinR = "ShinR";
inline constexpr std::string_view kGun = "Gun";  // the held gun's object (armed figures only)

inline constexpr std::array<std::string_view, 11> kParts = {kHips, kTorso, kHead, kArmL, kArmR, kForearmL,
                                                           kForearmR, kLegL, kLegR, kShinL, kShinR};

// Animator states and the trigger that leads to each from any state. The names are those the
// enemy brain's eleven animations use, plus a hit reaction.
struct StateTrigger {
    std::string_view state;
    std::string_view trigger;
};
inline constexpr std::array<StateTrigger, 12> kStates = {{
    {"idleStartAnim", "idleStart"},
    {"Walk_1_Anim", "walk_1"},
    {"Walk_2_Anim", "walk_2"},
    {"attack_1_Anim", "attack_1"},
    {"attack_2_Anim", "attack_2"},
    {"attackArmed_1", "attackArmed_1"},
    {"attackArmed_shoot", "attackArmed_shoot"},
    {"angry_Anim", "angry"},
    {"run_Anim", "run"},
    {"deathFront_Anim", "deathFront"},
    {"deathBack_Anim", "deathBack"},
    {"hit_Anim", "hit"},
}};

}  // namespace forgeon::scenes::figure
