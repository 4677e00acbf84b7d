// EngineUi's text fields: drawn from one layout (scrolled so the caret stays in view, with the
// selection, an input method's composition and the caret), pointed at, and edited by keys; and
// one-line labels shortened with an ellipsis.
#include "frontend/EngineUi.h"

#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Utf8Text.h"
#include "frontend/BidiText.h"
#include "frontend/EngineUiConversions.h"

#include <algorithm>

namespace frontend {

namespace {
// Room above the first and below the last line of a multi-line field, so text never touches its edge.
constexpr float kLinePad = 3;
}  // namespace

// The single source of text geometry for drawing, pointing and key movement, so the three agree.
// The box is the label's rectangle, else the field's, else empty. The origin already includes the
// scroll, so it must be computed again whenever the scroll changes.
EngineUi::FieldView EngineUi::fieldView(const engine::InputField& f, std::string shown) const {
    const engine::Label* label = f.textComponent.get();
    const auto* frt = f.gameObject().getComponent<engine::RectTransform>();
    const auto* lrt = label ? label->gameObject().getComponent<engine::RectTransform>() : nullptr;
    UiRect box = lrt ? toUiRect(lrt->worldRect()) : frt ? toUiRect(frt->worldRect()) : UiRect{};
    const float size = label ? static_cast<float>(label->fontSize) : 14.0f;
    // A single-line field passes a width of 0, and a multi-line one passes its box width, never
    // below 1.
    FieldView v{FieldTextLayout(std::move(shown), size, f.multiLine ? std::max(box.width(), 1.0f) : 0.0f, measure_), 0, 0, box};
    float alignX = 0;
    if (label && !f.multiLine) {
        auto [h, vAlign] = alignmentOf(label->alignment);
        (void)vAlign;
        const float room = box.width() - v.layout.lineWidth(0);
        // Alignment applies only while the text is narrower than the box; longer text starts at
        // the left edge and is moved by scrollX.
        if (room > 0) alignX = h == HAlign::Centre ? room * 0.5f : h == HAlign::Right ? room : 0.0f;
    }
    v.originX = box.x0 + alignX - f.scrollX;
    // One line is centred vertically: a box 30 high with size 14 leaves 8 above it.
    v.originY = f.multiLine ? box.y0 + kLinePad - f.scrollY : (box.y0 + box.y1 - size) * 0.5f;
    return v;
}

// Scrolls by the least amount that shows the caret, and only when the field, the caret or the text
// differs from the last call. The view passed in keeps its old origin, so the caller must rebuild
// it afterwards.
void EngineUi::keepCaretVisible(engine::InputField& f, const FieldView& v, std::size_t caret) {
    const bool moved = !(followed_ == engine::Handle<engine::InputField>(&f)) || followedCaret_ != caret ||
                       followedText_ != v.layout.text();
    followed_ = &f;
    followedCaret_ = caret;
    followedText_ = v.layout.text();
    if (!f.multiLine) {
        const float w = v.box.width(), x = v.layout.xOf(caret);
        // The 2 units leave room for the caret's own width: in a box 100 wide, a caret at 150 sets
        // the scroll to 52, and the caret covers 98 to 100.
        if (moved && x - f.scrollX > w - 2) f.scrollX = x - w + 2;
        if (moved && x < f.scrollX) f.scrollX = x;
        // Applied even when nothing moved, so shortened text cannot leave the view scrolled past
        // its end.
        f.scrollX = std::clamp(f.scrollX, 0.0f, std::max(0.0f, v.layout.lineWidth(0) - w + 2));
        return;
    }
    const float h = v.box.height(), lh = v.layout.lineHeight();
    const float top = lh * static_cast<float>(v.layout.lineOf(caret));
    if (moved && top + lh + 2 * kLinePad - f.scrollY > h) f.scrollY = top + lh + 2 * kLinePad - h;
    if (moved && top < f.scrollY) f.scrollY = top;
}

void EngineUi::drawFieldText(engine::InputField& f, const engine::Label& label, UiFrame& out) {
    const bool focused = f.isFocused() && f.isActiveAndEnabled();
    const bool composing = focused && !f.composition().empty();
    // During a composition the caret lies inside the uncommitted text, which is shown at the
    // field's own caret.
    const std::size_t caret = f.caret() + (composing ? f.compositionCaret() : 0);
    if (!focused) f.scrollX = 0;  // a field left alone shows the start of its text
    FieldView v = fieldView(f, composing ? f.shownText() : f.text());
    if (focused) {
        keepCaretVisible(f, v, caret);
        // The scroll may have just changed, so the origins are computed again for the same text.
        v = fieldView(f, v.layout.text());
    }
    if (f.multiLine) {  // a wheel may have scrolled past either end
        const float most = std::max(0.0f, v.layout.height() + 2 * kLinePad - v.box.height());
        if (f.scrollY > most || f.scrollY < 0) {
            f.scrollY = std::clamp(f.scrollY, 0.0f, most);
            v = fieldView(f, v.layout.text());
        }
    }
    const float lh = v.layout.lineHeight();
    const auto& lines = v.layout.lines();
    const std::string& shown = v.layout.text();
    out.pushClip(v.box);
    if (focused && f.hasSelection() && !composing) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::size_t from = std::max(f.selectionStart(), lines[i].begin), to = std::min(f.selectionEnd(), lines[i].end);
            // A typed line break occupies a place between one line's end and the next line's
            // begin, whereas a wrapped line is followed by one that begins exactly at its end.
            const bool breakSelected = f.selectionEnd() > lines[i].end && i + 1 < lines.size() && lines[i + 1].begin > lines[i].end;
            // An empty line whose break is selected still gets a mark, so blank lines show in a
            // selection.
            if (from > to || (from == to && !breakSelected)) continue;
            const float top = v.originY + lh * static_cast<float>(i);
            float x0 = v.originX + v.layout.xOf(from), x1 = v.originX + v.layout.xOf(to);
            // At a wrap, this offset is also the start of the next line, so the right edge comes
            // from this line's width instead of xOf.
            if (to == lines[i].end && i + 1 < lines.size() && lines[i + 1].begin == to) x1 = v.originX + v.layout.lineWidth(i);
            if (breakSelected) x1 += lh * 0.3f;  // a selected line break shows as a little room
            out.fill({x0, top, x1, top + lh}, {0.45f, 0.62f, 1.0f, 0.55f});
        }
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const float top = v.originY + lh * static_cast<float>(i);
        // Lines outside the box and empty lines add no text.
        if (top + lh <= v.box.y0 || top >= v.box.y1 || lines[i].end <= lines[i].begin) continue;
        // While the caret is in it the text stays in the order it is typed in, so caret and
        // selection fall where the keys put them; a field left alone reads like a label.
        std::string piece = shown.substr(lines[i].begin, lines[i].end - lines[i].begin);
        out.text({v.originX, top, v.originX + v.layout.lineWidth(i) + lh, top + lh},
                 focused ? std::move(piece) : visualOrder(piece), toUi(label.color),
                 static_cast<float>(label.fontSize), HAlign::Left, VAlign::Top, false);
        out.primitives.back().bold = label.bold;
    }
    if (composing) {  // the composition underlined where it will land
        const std::size_t from = f.caret(), to = f.caret() + f.composition().size();
        const std::size_t line = v.layout.lineOf(from);
        const float y = v.originY + lh * static_cast<float>(line + 1) - 1;
        const float x0 = v.originX + v.layout.xOf(from);
        // If the composition wraps, the underline stops at the end of its first line.
        const float x1 = v.layout.lineOf(to) == line ? v.originX + v.layout.xOf(to) : v.originX + v.layout.lineWidth(line);
        out.fill({x0, y - 1.5f, x1, y}, toUi(label.color));
    }
    if (focused) {
        const std::size_t line = v.layout.lineOf(caret);
        const float x = v.originX + v.layout.xOf(caret), top = v.originY + lh * static_cast<float>(line);
        // Stored even in the hidden half of the blink, so an input method's list keeps its place.
        caretRect_ = UiRect{x, top, x + 2, top + lh};
        if (caretOn_) out.fill(*caretRect_, toUi(label.color));
    }
    out.popClip();
}

// Lays out the committed text without any composition, so the result is an offset valid for
// setCaret.
std::size_t EngineUi::fieldOffsetAt(const engine::InputField& f, float x, float y) const {
    FieldView v = fieldView(f, f.text());
    return v.layout.offsetAt(x - v.originX, y - v.originY);
}

std::string EngineUi::shortened(const engine::Label& label, float width) const {
    const std::string& text = label.text();
    const float size = static_cast<float>(label.fontSize);
    auto widthOf = [&](std::string_view t) {
        // Without a measuring function, each character counts as 0.55 of the font size.
        return measure_ ? measure_(t, size) : 0.55f * size * static_cast<float>(engine::utf8::count(t));
    };
    if (widthOf(text) <= width) return text;
    static constexpr std::string_view kEllipsis = "\xE2\x80\xA6";
    // The most whole characters that fit with the ellipsis after them.
    std::size_t low = 0, high = engine::utf8::count(text);
    while (low < high) {
        // Rounds up so the search ends: with low 3 and high 4 it tries 4, whereas rounding down
        // would try 3 forever.
        const std::size_t mid = (low + high + 1) / 2;
        std::string candidate = text.substr(0, engine::utf8::offsetOf(text, mid));
        candidate += kEllipsis;
        if (widthOf(candidate) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    // Cuts at a character boundary. If nothing fits, low is 0 and the ellipsis stands alone.
    std::string out = text.substr(0, engine::utf8::offsetOf(text, low));
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out + std::string(kEllipsis);
}

bool EngineUi::textInput(engine::Runtime&, const std::string& utf8) {
    engine::InputField* f = focusedField();
    if (!f) return false;
    f->insertText(utf8);
    return true;
}

bool EngineUi::textEditing(const std::string& utf8, int caretCharacters) {
    engine::InputField* f = focusedField();
    if (!f) return false;
    // The input method counts characters and the field wants a byte offset; a negative caret
    // counts as 0.
    f->setComposition(utf8, engine::utf8::offsetOf(utf8, static_cast<std::size_t>(std::max(caretCharacters, 0))));
    return true;
}

bool EngineUi::editKey(engine::Key key, engine::KeyModifiers mods) {
    engine::InputField* f = focusedField();
    if (!f) return false;
    const bool vertical = key == engine::Key::Up || key == engine::Key::Down;
    if (vertical && f->multiLine && f->composition().empty()) {
        // By drawn line: the same distance from the left on the line above or below.
        FieldView v = fieldView(*f, f->text());
        const std::size_t line = v.layout.lineOf(f->caret());
        const bool up = key == engine::Key::Up;
        const auto extend = mods.shift ? engine::InputField::Extend::Yes : engine::InputField::Extend::No;
        // With no line further up, the caret goes to the start of the text; Down on the last line
        // goes to the end.
        if (up && line == 0)
            f->setCaret(0, extend);
        else if (!up && line + 1 >= v.layout.lines().size())
            f->setCaret(f->text().size(), extend);
        else
            f->setCaret(v.layout.offsetAt(v.layout.xOf(f->caret()), v.layout.lineHeight() * (static_cast<float>(up ? line - 1 : line + 1) + 0.5f)),
                        extend);
        return true;
    }
    // The key counts as taken whatever the field does with it, so it does not reach the game while
    // someone is typing.
    f->handleKey(key, mods);
    return true;
}

}  // namespace frontend
