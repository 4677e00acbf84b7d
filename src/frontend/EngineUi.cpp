#include "frontend/EngineUi.h"

#include "engine/core/Runtime.h"
#include "frontend/UiRenderer.h"

namespace frontend {

// The engine's control components are read here once they exist; until then a
// running scene has no interface to draw or press.
void EngineUi::build(engine::Runtime&, UiFrame& out) { out.primitives.clear(); }

bool EngineUi::pointerDown(engine::Runtime&, float, float) { return false; }

void EngineUi::pointerUp(engine::Runtime&, float, float) {}

bool EngineUi::textInput(engine::Runtime&, const std::string&) { return false; }

bool EngineUi::editKey(engine::Runtime&, EditKey) { return false; }

void EngineUi::wheel(engine::Runtime&, float, float, float) {}

bool EngineUi::typing() const { return false; }

}  // namespace frontend
