#pragma once
// "KitDemoScene": a small arena that shows the first-person kit at work, for scripted runs and for
// a person trying it out (`forgeon --scene KitDemoScene`). It is not in the build list, so no menu
// leads to it. The player starts at the origin facing +Z; in front lie a rifle pickup, a zombie
// ("Walker") and a soldier ("Rifleman") that notice the player late, a zombie ("Brute") hunting
// it from far away, a barrel, a mine and a crate.

namespace engine {
class Scene;
}

namespace forgeon::scenes {

inline constexpr const char* kKitDemoSceneName = "KitDemoScene";

void buildKitDemoScene(engine::Scene& scene);

}  // namespace forgeon::scenes
