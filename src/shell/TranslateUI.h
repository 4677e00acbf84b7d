#pragma once
// On a label object: shows the label in the chosen language from the catalogue's translation
// table when its scene starts, whenever it is shown, and again whenever asked (a language change).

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

    // Runs the translation again on every TranslateUI of the current scene, hidden ones included.
    static void translateAll();

    static const engine::OperationTable& operationTable();
    const engine::OperationTable* operations() const override { return &operationTable(); }
};

}  // namespace forgeon::shell
