#pragma once
// A test world whose shared preference store lives in the world's own configuration folder.

#include <stdexcept>

#include "engine/platform/Folders.h"
#include "engine/platform/Preferences.h"
#include "support/TestWorld.h"

namespace shelltest {

class ShellWorld : public testsupport::TestWorld {
public:
    ShellWorld() {
        engine::FolderOptions o;
        o.dataDir = dataFolder();
        o.configDir = configFolder();
        if (!engine::Folders::configure(o)) throw std::runtime_error("cannot configure the test folders");
        runtime().makeCurrent();
    }
    engine::Preferences& prefs() { return engine::Preferences::shared(); }
};

}  // namespace shelltest
