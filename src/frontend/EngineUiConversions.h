/*
 * Translates engine colours and the nine text anchors into the types used by drawing primitives,
 * as small inline functions without state.
 */
#pragma once
// Engine colours and text alignments in the drawing primitives' terms (EngineUi's parts share them).
#include "frontend/UiFrame.h"

#include "engine/core/Math.h"
#include "engine/ui/Label.h"

#include <utility>

namespace frontend {

// Channels are copied one to one, with no scaling or change of range.
inline UiColour toUi(const engine::Color& c) { return {c.r, c.g, c.b, c.a}; }

// Splits one combined anchor into separate axes: LowerRight becomes Right and Bottom.
inline std::pair<HAlign, VAlign> alignmentOf(engine::TextAlign a) {
    using engine::TextAlign;
    switch (a) {
    case TextAlign::UpperLeft: return {HAlign::Left, VAlign::Top};
    case TextAlign::UpperCenter: return {HAlign::Centre, VAlign::Top};
    case TextAlign::UpperRight: return {HAlign::Right, VAlign::Top};
    case TextAlign::MiddleLeft: return {HAlign::Left, VAlign::Middle};
    case TextAlign::MiddleCenter: return {HAlign::Centre, VAlign::Middle};
    case TextAlign::MiddleRight: return {HAlign::Right, VAlign::Middle};
    case TextAlign::LowerLeft: return {HAlign::Left, VAlign::Bottom};
    case TextAlign::LowerCenter: return {HAlign::Centre, VAlign::Bottom};
    case TextAlign::LowerRight: return {HAlign::Right, VAlign::Bottom};
    }
    // Reached only for a value outside the nine named anchors.
    return {HAlign::Left, VAlign::Middle};
}

}  // namespace frontend
