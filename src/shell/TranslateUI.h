#pragma once
// On a label object: shows the label in the chosen language from the catalogue's translation
// table when its scene starts, whenever it is shown, and again whenever asked (a language change).
// On a drop-down object without a label of its own the record's text holds the options, in order,
// separated by "|" (pictures stay; options beyond the record keep their text). On a text field the
// record is the notice shown when typing reaches its length limit ("{}" stands for the limit).

#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace forgeon::shell {

class TranslateUI : public engine::Component {
public:
    void start() override { doTranslate(); }
    // Also each time the label is shown, so a panel that opens in a language chosen since the scene
    // started never shows its old caption for a frame.
    void onEnable() override { doTranslate(); }

    // Looks up this object's name in the chosen language; a missing record leaves the label as it is.
    void doTranslate();
    // The same in the language of `code`, whatever is stored (the first-run form before it is).
    void translateTo(const std::string& code);

    // Runs the translation again on every TranslateUI of the current scene, hidden ones included.
    static void translateAll();
    static void translateAllTo(const std::string& code);
    // The record of `objectName` in the chosen language, or `fallback` (a text composed at run time
    // around a translated caption, such as "Logged As : " and the nickname).
    static std::string textFor(std::string_view objectName, std::string fallback);

    static const engine::OperationTable& operationTable();
    const engine::OperationTable* operations() const override { return &operationTable(); }
};

}  // namespace forgeon::shell
