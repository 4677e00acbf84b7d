#pragma once
// The object names and tags the kit owns: scenes build objects under these names, and the kit
// (and scripts) find them by these names.

namespace kit::names {

inline constexpr const char* kPlayerTag = "Player";
inline constexpr const char* kGunTag = "gun";
inline constexpr const char* kGameControllerTag = "GameController";
inline constexpr const char* kRespawnTag = "Respawn";

inline constexpr const char* kFpsPlayer = "FPS Player";
inline constexpr const char* kFpsCamera = "FPS Camera";
inline constexpr const char* kUiCanvas = "UI Canvas";
inline constexpr const char* kCrossHair = "ImageCrossHair";
inline constexpr const char* kDeathFade = "DeathFade";
inline constexpr const char* kPausePanel = "PanelKitPaused";

inline constexpr const char* kDualTouchControls = "DualTouchControls";
inline constexpr const char* kMoveTouchpad = "MoveTouchpad";
inline constexpr const char* kTurnAndLookTouchpad = "TurnAndLookTouchpad";
inline constexpr const char* kShootButton = "Shoot";
inline constexpr const char* kGetWeaponButton = "ButtonGetWeapon";

// Heads-up display labels.
inline constexpr const char* kHudHitPoints = "TextHitPoints";
inline constexpr const char* kHudAmmunition = "TextAmmunition";
inline constexpr const char* kHudHunger = "TextHunger";
inline constexpr const char* kHudThirst = "TextThirst";

}  // namespace kit::names
