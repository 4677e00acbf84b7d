/*
 * Captures the screen to PNG files, once on a key or repeatedly while switched on. start takes the
 * size multiplier from the catalogue and the level name from the active scene; update reads the
 * keys, runs the timer and builds the file names, and both kinds of picture go through capture.
 */
#include "ui/image/KelGetScreenShoot.h"

#include <spdlog/spdlog.h>

#include <stdexcept>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "storage/CatalogueLoader.h"
#include "storage/GameDataScriptable.h"

namespace forgeon::ui {

// With 1920, 1080, an empty suffix, "level_1" and 0 this gives
// "_Screenshot_1920_1080__level_1_0.png"; the empty suffix leaves two underscores in a row.
std::string KelGetScreenShoot::singleCaptureName(int width, int height, const std::string& suffix,
                                                 const std::string& level, int progr) {
    return "_Screenshot_" + std::to_string(width) + "_" + std::to_string(height) + "_" + suffix + "_" + level + "_" +
           std::to_string(progr) + ".png";
}

std::string KelGetScreenShoot::automaticCaptureName(int millisecond, int width, int height, const std::string& level) {
    return "_Screenshot_" + std::to_string(millisecond) + "_" + std::to_string(width) + "_" + std::to_string(height) +
           "_" + level + "_.png";
}

void KelGetScreenShoot::start() {
    auto catalogue = runtime().resources().getAsset<forgeon::storage::GameDataScriptable>(
        forgeon::storage::kCatalogueResourceName);
    if (catalogue) screenMultiplier = catalogue->getScreenShootMultiplier;
    progr = 0;
    levelName = runtime().scenes().activeSceneName();
}

void KelGetScreenShoot::update() {
    const engine::Input& input = runtime().input();
    const engine::Platform& platform = runtime().platform();
    if (input.getKeyUp(engine::Key::J)) {
        const std::string name =
            singleCaptureName(platform.screenWidth(), platform.screenHeight(), suffix, levelName, progr);
        if (engine::Status s = capture(name); !s) spdlog::error("screenshot {}: {}", name, s.error());
        // The number advances even after a failed capture, so a number can be missing from the
        // files.
        ++progr;
    }
    if (input.getKeyUp(engine::Key::K)) {
        if (wantGettingScreens) {
            wantGettingScreens = false;
            return;
        }
        timer = 0;
        timeOut = 3;
        wantGettingScreens = true;
    } else if (!wantGettingScreens) {
        return;
    }
    // The test is strict and comes before the frame time is added. At 0.5 s a frame, 3.0 does not
    // pass and 3.5 does, so captures come every 3.5 s.
    if (timer > timeOut) {
        // A failed automatic capture is only tried again at the next interval.
        (void)capture(automaticCaptureName(platform.localTime().millisecond, platform.screenWidth(),
                                           platform.screenHeight(), levelName));
        timer = 0;
        timeOut = 3;
    }
    timer += engine::Time::deltaTime();
}

engine::Status KelGetScreenShoot::capture(const std::string& fileName) const {
    const std::filesystem::path file = outputFolder.empty() ? std::filesystem::path(fileName) : outputFolder / fileName;
    // Exceptions become a failed Status, so a failed write does not break out of update.
    try {
        return runtime().platform().captureScreenToFile(file, screenMultiplier);
    } catch (const std::exception& e) {
        return engine::Status::failure(e.what());
    }
}

}  // namespace forgeon::ui
