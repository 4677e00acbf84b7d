#pragma once
// The fixed captions of the interface in the chosen language, from the catalogue's label records
// (`translateOriginalEnData`). Labels marked for translation use it through their own names; texts a
// controller composes at run time around a caption ("Game saved", a weapon's name) ask for it by name.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace forgeon::ui {

// A fixed text of the interface: the name of its records and its English wording, which is shown
// where the chosen language has no record (and without a catalogue).
struct Caption {
    std::string_view record;
    std::string_view english;
};

class Captions {
public:
    // Whether a preference value reads as true: "true" in any case, surrounding blanks ignored.
    static bool readsAsTrue(std::string_view value);
    // The language labels are shown in: "LANGUAGE_CODE" when "USE_LANGUAGE_CODE" reads true, else "en".
    static std::string targetLanguage();
    // The first record of `name` in `lang`, or nullptr (also without a catalogue, which is logged).
    static const std::string* record(std::string_view name, const std::string& lang);
    // The record of `name` in the chosen language, or `fallback`.
    static std::string textFor(std::string_view name, std::string fallback);
    // A composed text: the record of `name` (or `englishPattern`) with "{0}", "{1}"... replaced by
    // `values` in order, so a language may put them where its sentence needs them. A placeholder
    // without a value stays as it is.
    static std::string formatted(std::string_view name, std::string englishPattern,
                                 std::initializer_list<std::string_view> values);
    // The same for a caption.
    static std::string text(const Caption& caption);
    static std::string formatted(const Caption& caption, std::initializer_list<std::string_view> values);
    // The placeholders of `pattern` replaced as above.
    static std::string fillIn(std::string_view pattern, std::initializer_list<std::string_view> values);
    static std::string fillIn(std::string_view pattern, const std::vector<std::string>& values);
};

}  // namespace forgeon::ui
