/*
 * Turns the engine's live interface objects into a flat list of drawing primitives once a frame,
 * and turns pointer and wheel input back into changes on those objects. build walks the canvases
 * depth first and remembers where open drop-down lists landed; the pointer methods then test
 * presses against that remembered layout, so they work on the most recent build. Engine space has
 * y up and drawing space has y down, so coordinates are flipped at each crossing. A press may
 * start a slider or picker drag, a text selection or a list scroll, which pointerDrag continues
 * and pointerUp ends.
 */
#include "frontend/EngineUi.h"

#include "engine/core/Runtime.h"
#include "engine/image/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/ModalLayer.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"

#include "frontend/BidiText.h"
#include "frontend/EngineUiConversions.h"

#include <algorithm>
#include <cmath>

namespace frontend {

namespace {

constexpr float kH = kReferenceHeight;

// Marks a primitive as a turned quad when its rectangle is rotated.
void applyRotation(UiPrimitive& p, const engine::RectTransform& rt) {
    // Compares the real corners with those of the plain bounding rectangle, so an unturned object
    // keeps its simple form. The 0.01 tolerance absorbs rounding in the corner computation.
    auto c = rt.worldCorners();  // lower-left, upper-left, upper-right, lower-right
    engine::Rect r = rt.worldRect();
    bool turned = false;
    const engine::Vec2 plain[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    for (int i = 0; i < 4; ++i) turned |= std::fabs(c[i].x - plain[i].x) > 0.01f || std::fabs(c[i].y - plain[i].y) > 0.01f;
    if (!turned) return;
    p.rotated = true;
    // The source corners start at the lower left and the primitive wants the top left first, so
    // the indices are remapped, and each y is flipped against the screen height.
    const int order[4] = {1, 2, 3, 0};  // top-left, top-right, bottom-right, bottom-left
    for (int i = 0; i < 4; ++i) {
        p.corners[i * 2] = c[order[i]].x;
        p.corners[i * 2 + 1] = kH - c[order[i]].y;
    }
}

// A cheap change check for pictures edited in place: size plus a spread of sampled pixels.
std::uint64_t sampleVersion(const engine::Image& img) {
    const auto& bytes = img.bytes();
    std::uint64_t h = 1469598103934665603ull ^ (static_cast<std::uint64_t>(img.width()) << 32) ^ img.height();
    if (bytes.empty()) return h;
    // Spreads the samples over the buffer: 6400 bytes give a step of 100 and 64 samples, while
    // fewer than 128 bytes give a step of 1, so every byte is read. The lower bound of 1 keeps the
    // loop advancing.
    std::size_t step = std::max<std::size_t>(bytes.size() / 64, 1);
    for (std::size_t i = 0; i < bytes.size(); i += step) h = (h ^ bytes[i]) * 1099511628211ull;
    return h;
}

// Hue, saturation and value run from 0 to 1; a negative hue counts as 0 and a hue of 1 wraps to 0.
// The hue is scaled to six sectors, and f is the position inside one. Hue 0.5 with full s and v
// gives sector 3, f 0, p 0, q 1, hence (0, 1, 1). Alpha is always 1, so a caller that needs
// another must restore it.
engine::Color hsvToColor(float h, float s, float v) {
    h = std::fmod(std::max(h, 0.0f), 1.0f) * 6.0f;
    int i = static_cast<int>(h);
    float f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
    case 0: return {v, t, p, 1};
    case 1: return {q, v, p, 1};
    case 2: return {p, v, t, 1};
    case 3: return {p, q, v, 1};
    case 4: return {t, p, v, 1};
    default: return {v, p, q, 1};
    }
}

// The inverse of hsvToColor. The largest channel picks the pair of sectors: (0, 0.5, 1) has blue
// on top, so h is (0 - 0.5) / 1 + 4 = 3.5, and 3.5 / 6 is about 0.583. Greys have no hue and
// report 0, which also avoids dividing by zero.
void colorToHsv(engine::Color c, float& h, float& s, float& v) {
    float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    v = mx;
    float d = mx - mn;
    s = mx > 0 ? d / mx : 0;
    if (d <= 0) {
        h = 0;
        return;
    }
    if (mx == c.r)
        h = std::fmod((c.g - c.b) / d, 6.0f);
    else if (mx == c.g)
        h = (c.b - c.r) / d + 2;
    else
        h = (c.r - c.g) / d + 4;
    h /= 6.0f;
    // Red on top with more blue than green gives a negative hue: (1, 0, 0.5) yields -0.083, which
    // becomes 0.917.
    if (h < 0) h += 1;
}

// The picker's parts: the saturation/value square and the hue strip at its right.
void pickerParts(const UiRect& r, UiRect& square, UiRect& hue) {
    // A picker 200 wide gets a strip of 24, a gap of 4 and a square of 172. Drawing and dragging
    // both take their parts from here, so a press lands on what is shown.
    float bar = std::max(10.0f, r.width() * 0.12f);
    square = {r.x0, r.y0, r.x1 - bar - 4, r.y1};
    hue = {r.x1 - bar, r.y0, r.x1, r.y1};
}

// Gives the component only when it exists and can be used now, so callers need a single null test.
template <class T>
T* usable(engine::GameObject& o) {
    T* t = o.getComponent<T>();
    return t && t->isUsable() ? t : nullptr;
}

}  // namespace

// The rectangle's top edge in y-up space becomes the smaller y here: with a height of 720, y 100
// and height 50 turn into y0 570 and y1 620.
UiRect toUiRect(const engine::Rect& r) { return {r.x, kH - (r.y + r.height), r.x + r.width, kH - r.y}; }

// Describes a picture without copying its pixels: rgba points into the image's own bytes, and life
// shares ownership so they outlast the engine's reference. The address identifies the picture and
// the version reveals edits made in place. A missing or empty picture returns the default source,
// and callers test key for that.
PictureSource EngineUi::pictureOf(const std::shared_ptr<engine::Image>& picture) {
    PictureSource src;
    if (!picture || picture->empty()) return src;
    src.key = picture.get();
    src.life = picture;
    src.width = picture->width();
    src.height = picture->height();
    src.rgba = picture->bytes().data();
    src.version = sampleVersion(*picture);
    return src;
}

void EngineUi::build(engine::Runtime& rt, UiFrame& out) {
    out.primitives.clear();
    ++frame_;
    // The caret shows for 30 builds and hides for the next 30, so its blink rate follows the frame
    // rate.
    caretOn_ = (frame_ / 30) % 2 == 0;
    // Per-frame results start afresh, while listShown_ and listScroll_ survive so that an open
    // list keeps its scroll position.
    openLists_.clear();
    clips_.clear();
    caretRect_.reset();
    // The same order the engine's hit test uses, so what is drawn on top is what takes presses.
    for (engine::GameObject* root : engine::canvasesInDrawOrder(rt)) drawObject(*root, out, nullptr);
    drawOpenLists(out);
}

// Draws one object, then its children over it. An inactive object hides its whole subtree, but one
// that is merely outside the view still visits its children, since they may lie elsewhere. Without
// a RectTransform the object counts as covering the screen.
void EngineUi::drawObject(engine::GameObject& o, UiFrame& out, const engine::ScrollRect* parentScroll) {
    if (!o.activeInHierarchy()) return;
    auto* rt = o.getComponent<engine::RectTransform>();
    UiRect rect = rt ? toUiRect(rt->worldRect()) : UiRect{0, 0, kReferenceWidth, kH};
    // Rows scrolled out of their view draw nothing (their children may still show).
    const UiRect inside = clips_.empty() ? UiRect{0, 0, kReferenceWidth, kH} : clips_.back();
    bool visible = rect.x1 > inside.x0 && rect.x0 < inside.x1 && rect.y1 > inside.y0 && rect.y0 < inside.y1;
    if (rt && rt->rotation != 0) visible = true;  // turned rectangles may reach beyond their box
    // An open blocking panel dims the whole screen below it; its backdrop takes the presses there.
    if (auto* layer = o.getComponent<engine::ModalLayer>(); layer && layer->enabled() && layer->blocking())
        out.fill({0, 0, kReferenceWidth, kH}, toUi(layer->backdropColor));
    // Controls are only noted in the loop; their extras are drawn after it, so they lie over the
    // object's own pictures whatever the component order.
    bool control = false;
    const engine::ScrollRect* ownScroll = nullptr;
    for (std::size_t i = 0; i < o.componentCount(); ++i) {
        engine::Component& c = o.component(i);
        if (!c.enabled()) continue;
        if (dynamic_cast<engine::Selectable*>(&c)) {
            control = true;
            continue;
        }
        // Looked for before the visibility test, because the children need to know their scroll
        // view even when this object draws nothing.
        if (auto* scroll = dynamic_cast<engine::ScrollRect*>(&c)) {
            ownScroll = scroll;
            continue;
        }
        if (!visible) continue;
        if (auto* img = dynamic_cast<engine::UiImage*>(&c)) {
            PictureSource src = pictureOf(img->picture);
            UiRect r = rect;
            // Fits the picture inside the rectangle and centres it: a square picture in a 200 by
            // 100 box has aspect 1, so w is min(200, 100) = 100 and h is 100, leaving 50 free on
            // either side.
            if (src.key && img->preserveAspect && src.height > 0 && r.height() > 0) {
                float aspect = static_cast<float>(src.width) / src.height;
                float w = std::min(r.width(), r.height() * aspect), h = w / aspect;
                float cx = (r.x0 + r.x1) * 0.5f, cy = (r.y0 + r.y1) * 0.5f;
                r = {cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
            }
            if (src.key)
                out.picture(r, src, toUi(img->color));
            else
                out.fill(r, toUi(img->color));
            // Engine pictures hold their bottom row first.
            out.primitives.back().v0 = src.key ? 1.0f : 0.0f;
            out.primitives.back().v1 = src.key ? 0.0f : 1.0f;
            // Works on the primitive just appended, so nothing may be added to the frame in
            // between.
            if (rt) applyRotation(out.primitives.back(), *rt);
        } else if (auto* raw = dynamic_cast<engine::RawImage*>(&c)) {
            PictureSource src = pictureOf(raw->texture);
            if (!src.key) continue;  // an empty raw image shows nothing
            out.picture(rect, src, toUi(raw->color));
            UiPrimitive& p = out.primitives.back();
            // The uv rectangle counts v from the bottom row, so the top edge takes y plus height.
            // A full rectangle (0, 0, 1, 1) gives v0 1 and v1 0, the same flip as for a UiImage.
            p.u0 = raw->uvRect.x;
            p.u1 = raw->uvRect.x + raw->uvRect.width;
            p.v0 = raw->uvRect.y + raw->uvRect.height;
            p.v1 = raw->uvRect.y;
            if (rt) applyRotation(p, *rt);
        } else if (auto* label = dynamic_cast<engine::Label*>(&c)) {
            // A field's text and placeholder are recognised by looking for an InputField on the
            // label's direct parent.
            engine::InputField* field = o.parent() ? o.parent()->getComponent<engine::InputField>() : nullptr;
            if (field && field->textComponent.get() == label) {
                drawFieldText(*field, *label, out);
                continue;
            }
            // The placeholder gives way to an input method's composition.
            if (field && field->placeholder.get() == label && !field->composition().empty()) continue;
            auto [h, v] = alignmentOf(label->alignment);
            const bool oneLine = label->ellipsis;
            // The text is shortened in its stored order and only then put in visual order; the
            // other way round the cut could remove the beginning of right-to-left text. An
            // ellipsis label never wraps.
            out.text(rect, visualOrder(oneLine ? shortened(*label, rect.width()) : label->text()), toUi(label->color),
                     static_cast<float>(label->fontSize), h, v, label->wrap && !oneLine);
            out.primitives.back().bold = label->bold;
            out.primitives.back().source = o.parent() ? o.parent()->name() + "/" + o.name() : o.name();
        }
    }
    if (visible && control) drawControlExtras(o, rect, out);

    // A scroll view's viewport clips what scrolls inside it.
    bool clip = (ownScroll && !ownScroll->viewport) || (parentScroll && rt && parentScroll->viewport.get() == rt);
    // A scroll view with no viewport clips to its own rectangle. Otherwise the clip starts at the
    // viewport object, which is recognised only as a direct child, because parentScroll reaches
    // just one level down.
    if (clip) {
        out.pushClip(rect);
        // Stores the overlap with the enclosing clip for the visibility test: an outer span of 0
        // to 100 and an inner one of 50 to 150 leave 50 to 100. `inside` is a copy, so it stays
        // valid while this vector grows.
        clips_.push_back({std::max(rect.x0, inside.x0), std::max(rect.y0, inside.y0), std::min(rect.x1, inside.x1),
                          std::min(rect.y1, inside.y1)});
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) drawObject(o.child(i), out, ownScroll);
    // Both clip stacks must be popped together, or the siblings drawn next would inherit this
    // clip.
    if (clip) {
        out.popClip();
        clips_.pop_back();
    }
}

void EngineUi::drawControlExtras(engine::GameObject& o, const UiRect& r, UiFrame& out) {
    if (auto* s = o.getComponent<engine::Slider>(); s && s->enabled()) {
        // The filled part ends at the value: at 0.25 a track 200 wide is filled for 50. The handle
        // is centred there and is left out when the slider cannot be moved.
        float t = std::clamp(s->normalizedValue(), 0.0f, 1.0f);
        float x = r.x0 + r.width() * t;
        out.fill({r.x0, r.y0, x, r.y1}, {0.25f, 0.55f, 0.95f, 1}, 3);
        if (s->interactable) out.fill({x - 5, r.y0 - 3, x + 5, r.y1 + 3}, {0.95f, 0.95f, 0.95f, 1}, 3);
    }
    if (auto* p = o.getComponent<engine::ColorPicker>(); p && p->enabled()) {
        UiRect square, hue;
        pickerParts(r, square, hue);
        float h, s, v;
        colorToHsv(p->color(), h, s, v);
        // The square is tinted with the current hue at full strength, so its markers and colours
        // agree.
        out.saturationValue(square, toUi(hsvToColor(h, 1, 1)));
        out.hueBar(hue);
        // Saturation grows to the right and value grows upwards, hence 1 - v; on the strip, hue
        // grows downwards. dragTo applies the same mapping in reverse.
        float cx = square.x0 + s * square.width(), cy = square.y0 + (1 - v) * square.height();
        out.outline({cx - 5, cy - 5, cx + 5, cy + 5}, {1, 1, 1, 1}, 2, 5);
        float hy = hue.y0 + h * hue.height();
        out.outline({hue.x0 - 2, hy - 2, hue.x1 + 2, hy + 2}, {1, 1, 1, 1}, 2);
    }
    if (auto* d = o.getComponent<engine::Dropdown>(); d && d->enabled()) {
        // The arrow at the right, then the open list drawn later above everything.
        float s = std::min(r.height() * 0.3f, 8.0f), cx = r.x1 - 14, cy = (r.y0 + r.y1) * 0.5f;
        out.text({cx - s, cy - s, cx + s, cy + s}, "\xE2\x96\xBC", {0.2f, 0.2f, 0.2f, 1}, s * 2, HAlign::Centre,
                 VAlign::Middle, false);
        out.primitives.back().source = o.name() + " (its arrow)";
        if (d->isExpanded() && !d->options().empty()) {
            OpenList list;
            list.dropdown = d;
            const float rowH = std::max(r.height(), 24.0f);
            list.rowHeight = rowH;
            // Example: 20 rows of 24 need 480. With the control from y 300 to 330 on a 720 screen,
            // there is 386 below and 296 above; neither suffices, so the list goes down.
            const float total = rowH * static_cast<float>(d->options().size());
            const float below = kH - r.y1 - 4, above = r.y0 - 4;
            // Below when it fits, else above when it fits, else on the roomier side, scrolling.
            bool down = total <= below || (total > above && below >= above);
            float room = std::min(total, down ? below : above);
            // Only whole rows are shown, and at least one: a room of 386 holds 16 rows of 24, so
            // it shrinks to 384 and leaves 96 to scroll.
            room = std::max(rowH, std::floor(room / rowH) * rowH);
            list.view = down ? UiRect{r.x0, r.y1, r.x1, r.y1 + room} : UiRect{r.x0, r.y0 - room, r.x1, r.y0};
            list.scrollMax = std::max(0.0f, total - room);
            if (!(listShown_ == engine::Handle<engine::Dropdown>(d))) {  // just opened: show the chosen option
                listShown_ = d;
                // Puts the chosen row in the middle of the view: row 10 gives 240 - (384 - 24) / 2
                // = 60. A negative value, meaning no choice, is treated as row 0.
                listScroll_ = rowH * static_cast<float>(std::max(d->value(), 0)) - (room - rowH) * 0.5f;
            }
            // Drags store an unclamped offset, so the limit is applied here, before the rows are
            // placed.
            listScroll_ = std::clamp(listScroll_, 0.0f, list.scrollMax);
            for (std::size_t i = 0; i < d->options().size(); ++i) {
                // Rows outside the view are kept too, so a row's index is always its option's
                // index.
                const float y = list.view.y0 + rowH * static_cast<float>(i) - listScroll_;
                list.rows.push_back({r.x0, y, r.x1, y + rowH});
            }
            openLists_.push_back(std::move(list));
        } else if (listShown_ == engine::Handle<engine::Dropdown>(d)) {
            // Forgetting the closed list makes the next opening centre on the chosen option again.
            listShown_ = {};
        }
    }
    if (auto* f = o.getComponent<engine::InputField>(); f && f->enabled() && f->isFocused()) {
        out.outline(r, {0.2f, 0.45f, 0.95f, 1}, 2);
        // Typing was cut at the limit: say so under the field, where the person is looking.
        if (f->limitReached()) {
            UiRect notice{r.x0, r.y1 + 1, r.x1 + 160, r.y1 + 16};
            // The backing is sized to the message at the same font size it is drawn with; with no
            // measuring function, 7 units a byte stand in.
            out.fill({notice.x0, notice.y0, notice.x0 + 8 + (measure_ ? measure_(f->limitMessage(), 13) : 7.0f * f->limitMessage().size()), notice.y1},
                     {0.1f, 0.05f, 0.05f, 0.85f}, 3);
            out.text({notice.x0 + 4, notice.y0, notice.x1, notice.y1}, f->limitMessage(), {1, 0.55f, 0.45f, 1}, 13,
                     HAlign::Left, VAlign::Middle, false);
        }
    }
    // Controls that cannot be used now are greyed out (a locked position switch, a disabled button).
    for (std::size_t i = 0; i < o.componentCount(); ++i)
        if (auto* sel = dynamic_cast<engine::Selectable*>(&o.component(i)); sel && sel->enabled() && !sel->interactable) {
            // Drawn last so that it covers the control's extras as well, and only once even if
            // several components on the object are unusable.
            out.fill(r, {0.5f, 0.5f, 0.5f, 0.45f});
            break;
        }
}

void EngineUi::drawOpenLists(UiFrame& out) {
    for (const OpenList& l : openLists_) {
        engine::Dropdown* d = l.dropdown.get();
        // The handle gives null when the drop-down is gone, and its list is then skipped.
        if (!d) continue;
        out.pushClip(l.view);
        for (std::size_t i = 0; i < l.rows.size() && i < d->options().size(); ++i) {
            const UiRect& row = l.rows[i];
            // Rows wholly outside are skipped; a partly visible one is drawn and cut by the clip.
            if (row.y1 <= l.view.y0 || row.y0 >= l.view.y1) continue;
            bool chosen = static_cast<int>(i) == d->value();
            out.fill(row, chosen ? UiColour{0.82f, 0.88f, 1.0f, 1} : UiColour{1, 1, 1, 1});
            out.outline(row, {0.6f, 0.6f, 0.6f, 1});
            UiRect textRect{row.x0 + 8, row.y0, row.x1 - 4, row.y1};
            // The picture is a square 4 less than the row: in a row of 24 it is 20 wide, and the
            // text moves from 8 to 32 units in.
            if (auto& pic = d->options()[i].picture; pic && !pic->empty()) {
                float s = row.height() - 4;
                out.picture({row.x0 + 4, row.y0 + 2, row.x0 + 4 + s, row.y0 + 2 + s}, pictureOf(pic), {1, 1, 1, 1});
                out.primitives.back().v0 = 1;
                out.primitives.back().v1 = 0;
                textRect.x0 += s + 4;
            }
            engine::Label* caption = d->captionText.get();
            float size = caption ? static_cast<float>(caption->fontSize) : 14.0f;
            out.text(textRect, d->options()[i].text, {0, 0, 0, 1}, size, HAlign::Left, VAlign::Middle, false);
            out.primitives.back().source = d->gameObject().name() + " (option " + std::to_string(i) + ")";
        }
        if (l.scrollMax > 0) {  // where the shown rows are among all of them
            // The thumb's share of the track equals the visible share: a view of 384 out of 480
            // gives a thumb of 307.2. At scroll 60 of 96 it sits 62.5% of the way along the
            // remaining 76.8, which is 48.
            const float total = l.view.height() + l.scrollMax;
            const float thumb = std::max(16.0f, l.view.height() * l.view.height() / total);
            const float y = l.view.y0 + (l.view.height() - thumb) * (listScroll_ / l.scrollMax);
            out.fill({l.view.x1 - 7, l.view.y0, l.view.x1, l.view.y1}, {0.85f, 0.85f, 0.85f, 1});
            out.fill({l.view.x1 - 6, y, l.view.x1 - 1, y + thumb}, {0.45f, 0.45f, 0.5f, 1}, 2);
        }
        out.popClip();
    }
}

int EngineUi::OpenList::rowAt(float x, float y, float scroll) const {
    if (!view.contains(x, y)) return -1;
    // Undoes the placement used in build: 50 below the view's top with a scroll of 60 is 110, and
    // 110 / 24 floors to row 4.
    const int row = static_cast<int>(std::floor((y - view.y0 + scroll) / rowHeight));
    return row >= 0 && row < static_cast<int>(rows.size()) ? row : -1;
}

// The result points into openLists_, so it must not be kept past the next build or clear.
EngineUi::OpenList* EngineUi::openListAt(float x, float y) {
    for (OpenList& l : openLists_)
        if (l.dropdown.get() && l.view.contains(x, y)) return &l;
    return nullptr;
}

// A field that holds the focus but is inactive or disabled is reported as null, so it receives no
// typing.
engine::InputField* EngineUi::focusedField() const {
    engine::InputField* f = engine::InputField::focusedField();
    return f && f->isActiveAndEnabled() ? f : nullptr;
}

bool EngineUi::typing() const { return focusedField() != nullptr; }

// Asks the engine directly instead of using the filtered focusedField above, so a field disabled
// while focused is ended too. A null target ends the editing wherever the press fell.
void EngineUi::leaveFocusUnless(engine::GameObject* target) {
    engine::InputField* f = engine::InputField::focusedField();
    if (f && (!target || &f->gameObject() != target)) f->endEdit();
}

bool EngineUi::pointerDown(engine::Runtime& rt, float x, float y, int clicks, bool extend) {
    // An open list takes the press first: a row chooses on release (unless the press became a
    // drag that scrolled the list), anywhere else closes it.
    if (OpenList* l = openListAt(x, y); l && l->dropdown->isExpanded()) {
        leaveFocusUnless(nullptr);
        // Remembers the scroll at the press, so a drag is measured from a fixed start and does not
        // accumulate errors.
        listPress_ = {l->dropdown, y, listScroll_, false};
        return true;
    }
    for (const OpenList& l : openLists_) {
        engine::Dropdown* d = l.dropdown.get();
        if (!d || !d->isExpanded()) continue;
        // A press on the drop-down's own box is left to the engine's press handling below. Closing
        // a list does not consume the press; it still reaches whatever lies under it.
        if (toUiRect(d->gameObject().getComponent<engine::RectTransform>()->worldRect()).contains(x, y)) continue;
        d->choose(d->value());  // closes without a change
    }
    engine::GameObject* target = engine::pointerDownAt(rt, {x, kH - y});
    leaveFocusUnless(target);
    if (!target) return false;
    // The value jumps to the press at once; the handle lets later drags find the object, and
    // yields null if it has been destroyed.
    if (usable<engine::Slider>(*target) || usable<engine::ColorPicker>(*target)) {
        dragging_ = target->handle();
        dragTo(*target, x, y);
    }
    if (auto* f = usable<engine::InputField>(*target)) {
        // The press puts the caret where it lands; a drag from there selects.
        const bool wasFocused = f->isFocused();
        f->focus();
        const std::size_t at = fieldOffsetAt(*f, x, y);
        if (clicks >= 3)
            f->selectAll();
        else if (clicks == 2)
            f->selectWordAt(at);
        else
            f->setCaret(at, extend && wasFocused ? engine::InputField::Extend::Yes : engine::InputField::Extend::No);
        // Only a single click starts a drag selection, so a slight movement after a double click
        // does not disturb the selected word.
        if (clicks < 2) selecting_ = f;
    }
    return true;
}

void EngineUi::pointerUp(engine::Runtime& rt, float x, float y) {
    dragging_ = {};
    selecting_ = {};
    // The release belongs to the list where the press began. The row under the release is chosen,
    // not the one under the press, and a release outside the rows leaves the list open.
    if (engine::Dropdown* d = listPress_.dropdown.get()) {
        const bool moved = listPress_.moved;
        listPress_ = {};
        for (const OpenList& l : openLists_)
            if (l.dropdown.get() == d && d->isExpanded() && !moved)
                if (int row = l.rowAt(x, y, listScroll_); row >= 0) {
                    d->choose(row);
                    // Takes the list out of reach of input before the next build; the loop must
                    // stop here because its range has just been emptied.
                    openLists_.clear();
                    break;
                }
        // The engine's normal release is bypassed on this path, so its remembered pressed object
        // is dropped by hand.
        rt.pointerPressed().reset();
        return;
    }
    engine::pointerUpAt(rt, {x, kH - y});
}

void EngineUi::pointerDrag(engine::Runtime& rt, float x, float y) {
    if (engine::GameObject* o = dragging_.get()) dragTo(*o, x, y);
    if (listPress_.dropdown.get()) {  // a drag on an open list scrolls it
        const float dy = y - listPress_.startY;
        // Up to 6 units of jitter still count as a click. Once set, the flag stays, so dragging
        // back to the start does not choose a row.
        if (std::fabs(dy) > 6) listPress_.moved = true;
        // The content follows the pointer: moving up by 30 from a scroll of 60 gives 90.
        if (listPress_.moved) listScroll_ = listPress_.startScroll - dy;
        return;
    }
    if (engine::InputField* f = selecting_.get(); f && f->isFocused())
        f->setCaret(fieldOffsetAt(*f, x, y), engine::InputField::Extend::Yes);
    engine::pointerMoveAt(rt, {x, kH - y});  // drag events for the pressed object (FollowTouch and the like)
}

void EngineUi::dragTo(engine::GameObject& o, float x, float y) {
    auto* rt = o.getComponent<engine::RectTransform>();
    if (!rt) return;
    UiRect r = toUiRect(rt->worldRect());
    if (auto* s = usable<engine::Slider>(o)) {
        if (r.width() > 0) s->setNormalizedValue(std::clamp((x - r.x0) / r.width(), 0.0f, 1.0f));
    } else if (auto* p = usable<engine::ColorPicker>(o)) {
        UiRect square, hue;
        pickerParts(r, square, hue);
        float h, s, v;
        colorToHsv(p->color(), h, s, v);
        // The strip also accepts presses 2 units to its left, matching its marker's overhang. The
        // side is decided anew on each move, so one drag can cross from the square to the strip.
        if (x >= hue.x0 - 2) {
            // Stops short of 1 because hsvToColor wraps 1 to 0, which would make the marker jump
            // from the bottom of the strip to its top.
            h = std::clamp((y - hue.y0) / std::max(hue.height(), 1.0f), 0.0f, 0.999f);
        } else {
            s = std::clamp((x - square.x0) / std::max(square.width(), 1.0f), 0.0f, 1.0f);
            v = std::clamp(1 - (y - square.y0) / std::max(square.height(), 1.0f), 0.0f, 1.0f);
        }
        engine::Color c = hsvToColor(h, s, v);
        // The conversion gives alpha 1, so the picker's own alpha is carried over.
        c.a = p->color().a;
        p->setColor(c);
    }
}

void EngineUi::wheel(engine::Runtime& rt, float x, float y, float steps) {
    if (OpenList* l = openListAt(x, y)) {
        listScroll_ = std::clamp(listScroll_ - steps * l->rowHeight, 0.0f, l->scrollMax);
        return;
    }
    // Climbs from the object under the pointer to its ancestors; the nearest multi-line field or
    // scroll view takes the wheel.
    for (engine::GameObject* o = engine::hitTest(rt, {x, kH - y}); o; o = o->parent()) {
        // A long text in a multi-line field scrolls inside the field, three lines a step.
        if (auto* f = o->getComponent<engine::InputField>(); f && f->multiLine && f->isActiveAndEnabled()) {
            const engine::Label* l = f->textComponent.get();
            // May run past either end; drawFieldText brings it back into range when it next draws
            // the field.
            f->scrollY -= steps * 3.0f * static_cast<float>(l ? l->fontSize : 14);
            return;
        }
        if (auto* s = o->getComponent<engine::ScrollRect>(); s && s->isActiveAndEnabled()) {
            s->scrollBy({0, -steps * 40.0f});
            return;
        }
    }
}

}  // namespace frontend
