#pragma once
// Screenshots on keys: J captures the screen once, K switches a capture every 3 seconds on and off.
// Captures are PNG pictures of screenMultiplier times the screen's size.

#include <filesystem>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Result.h"

namespace forgeon::ui {

class KelGetScreenShoot : public engine::Component {
public:
    std::string levelName = "level_1";
    int progr = 0;
    std::string suffix;
    int screenMultiplier = 1;
    bool wantGettingScreens = false;
    float timer = 0;
    float timeOut = 3;
    // Where the pictures go; empty means the program's working folder, as on every desktop.
    std::filesystem::path outputFolder;

    void start() override;
    void update() override;

    // "_Screenshot_<W>_<H>_<suffix>_<level>_<progr>.png"
    static std::string singleCaptureName(int width, int height, const std::string& suffix, const std::string& level,
                                         int progr);
    // "_Screenshot_<M>_<W>_<H>_<level>_.png", M the millisecond (0..999) of the local time of day.
    static std::string automaticCaptureName(int millisecond, int width, int height, const std::string& level);

private:
    engine::Status capture(const std::string& fileName) const;
};

}  // namespace forgeon::ui
