#pragma once
// One fault the game checker finds: a caption whose text has "{0}", "{1}"... for the level numbers,
// file names and codes it names, and those values. The command line and the build service read
// the English line; the request panel shows the line in the maker's language.

#include <string>
#include <vector>

#include "ui/Captions.h"

namespace forgeon::scenes::check {

struct CheckFault {
    ui::Caption caption;
    std::vector<std::string> values;

    std::string english() const { return ui::Captions::fillIn(caption.english, values); }
    // In the chosen language (the English line where that language has no record).
    std::string shown() const { return ui::Captions::fillIn(ui::Captions::text(caption), values); }
};

}  // namespace forgeon::scenes::check
