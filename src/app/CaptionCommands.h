#pragma once
// `expect translated [DATA...]`: every text a person can see on the screen now is either a fixed
// caption translated into the chosen language (its label carries a translation, and the catalogue
// holds its record in that language) or shows data (the person's names, catalogue names, messages):
// a label that is, or lies below, an object named by one of DATA (one "*" in a name matches any run).
// A one-line text field's own text and texts without a letter are not captions. In a language other
// than English no text, data included, may hold an English caption: a run of its words, or the
// whole of a short one ("Yes") that the language translates.

#include <string>
#include <string_view>
#include <vector>

#include "app/ScriptRunner.h"

namespace engine {
class Runtime;
}

namespace forgeon::app {

class CaptionCommands {
public:
    static void install(ScriptRunner& runner, engine::Runtime& runtime);

    // The visible captions of the screen that are neither translated nor data, as
    // "Path/To/Label \"text\"" lines.
    static std::vector<std::string> untranslated(engine::Runtime& runtime, const std::vector<std::string>& data);
};

}  // namespace forgeon::app
