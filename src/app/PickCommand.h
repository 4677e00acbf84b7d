#pragma once
// The automation command `pick PATH`: answers the image pick that waits (a headless run's picker,
// or the file chooser panel of a window) with the file at PATH, as a person choosing it would.

#include "app/ScriptRunner.h"

namespace forgeon::app {

class PickCommand {
public:
    static void install(ScriptRunner& runner);
};

}  // namespace forgeon::app
