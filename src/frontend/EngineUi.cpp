#include "frontend/EngineUi.h"

#include "engine/core/Runtime.h"
#include "engine/image/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/Utf8Text.h"

#include <algorithm>
#include <cmath>

namespace frontend {

namespace {

constexpr float kH = kReferenceHeight;

UiColour toUi(const engine::Color& c) { return {c.r, c.g, c.b, c.a}; }

std::pair<HAlign, VAlign> alignmentOf(engine::TextAlign a) {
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
    return {HAlign::Left, VAlign::Middle};
}

// Marks a primitive as a turned quad when its rectangle is rotated.
void applyRotation(UiPrimitive& p, const engine::RectTransform& rt) {
    auto c = rt.worldCorners();  // lower-left, upper-left, upper-right, lower-right
    engine::Rect r = rt.worldRect();
    bool turned = false;
    const engine::Vec2 plain[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    for (int i = 0; i < 4; ++i) turned |= std::fabs(c[i].x - plain[i].x) > 0.01f || std::fabs(c[i].y - plain[i].y) > 0.01f;
    if (!turned) return;
    p.rotated = true;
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
    std::size_t step = std::max<std::size_t>(bytes.size() / 64, 1);
    for (std::size_t i = 0; i < bytes.size(); i += step) h = (h ^ bytes[i]) * 1099511628211ull;
    return h;
}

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
    if (h < 0) h += 1;
}

// The picker's parts: the saturation/value square and the hue strip at its right.
void pickerParts(const UiRect& r, UiRect& square, UiRect& hue) {
    float bar = std::max(10.0f, r.width() * 0.12f);
    square = {r.x0, r.y0, r.x1 - bar - 4, r.y1};
    hue = {r.x1 - bar, r.y0, r.x1, r.y1};
}

template <class T>
T* usable(engine::GameObject& o) {
    T* t = o.getComponent<T>();
    return t && t->isUsable() ? t : nullptr;
}

}  // namespace

UiRect toUiRect(const engine::Rect& r) { return {r.x, kH - (r.y + r.height), r.x + r.width, kH - r.y}; }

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
    caretOn_ = (frame_ / 30) % 2 == 0;
    struct Root {
        engine::GameObject* object;
        int sortOrder;
    };
    std::vector<Root> canvases;
    rt.forEachObject(
        [&](engine::GameObject& o) {
            auto* c = o.getComponent<engine::Canvas>();
            if (!c || !c->enabled()) return true;
            for (engine::GameObject* a = o.parent(); a; a = a->parent())
                if (a->getComponent<engine::Canvas>()) return true;  // nested canvases draw with their root
            canvases.push_back({&o, c->sortOrder});
            return true;
        },
        engine::IncludeInactive::No);
    // The same order the engine's hit test uses, so what is drawn on top is what takes presses.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Root& a, const Root& b) { return a.sortOrder < b.sortOrder; });
    openLists_.clear();
    clips_.clear();
    caretRect_.reset();
    for (const Root& r : canvases) drawObject(*r.object, out, nullptr);
    drawOpenLists(out);
}

void EngineUi::drawObject(engine::GameObject& o, UiFrame& out, const engine::ScrollRect* parentScroll) {
    if (!o.activeInHierarchy()) return;
    auto* rt = o.getComponent<engine::RectTransform>();
    UiRect rect = rt ? toUiRect(rt->worldRect()) : UiRect{0, 0, kReferenceWidth, kH};
    // Rows scrolled out of their view draw nothing (their children may still show).
    const UiRect inside = clips_.empty() ? UiRect{0, 0, kReferenceWidth, kH} : clips_.back();
    bool visible = rect.x1 > inside.x0 && rect.x0 < inside.x1 && rect.y1 > inside.y0 && rect.y0 < inside.y1;
    if (rt && rt->rotation != 0) visible = true;  // turned rectangles may reach beyond their box
    bool control = false;
    const engine::ScrollRect* ownScroll = nullptr;
    for (std::size_t i = 0; i < o.componentCount(); ++i) {
        engine::Component& c = o.component(i);
        if (!c.enabled()) continue;
        if (dynamic_cast<engine::Selectable*>(&c)) {
            control = true;
            continue;
        }
        if (auto* scroll = dynamic_cast<engine::ScrollRect*>(&c)) {
            ownScroll = scroll;
            continue;
        }
        if (!visible) continue;
        if (auto* img = dynamic_cast<engine::UiImage*>(&c)) {
            PictureSource src = pictureOf(img->picture);
            UiRect r = rect;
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
            if (rt) applyRotation(out.primitives.back(), *rt);
        } else if (auto* raw = dynamic_cast<engine::RawImage*>(&c)) {
            PictureSource src = pictureOf(raw->texture);
            if (!src.key) continue;  // an empty raw image shows nothing
            out.picture(rect, src, toUi(raw->color));
            UiPrimitive& p = out.primitives.back();
            p.u0 = raw->uvRect.x;
            p.u1 = raw->uvRect.x + raw->uvRect.width;
            p.v0 = raw->uvRect.y + raw->uvRect.height;
            p.v1 = raw->uvRect.y;
            if (rt) applyRotation(p, *rt);
        } else if (auto* label = dynamic_cast<engine::Label*>(&c)) {
            engine::InputField* field = o.parent() ? o.parent()->getComponent<engine::InputField>() : nullptr;
            if (field && field->textComponent.get() == label) {
                drawFieldText(*field, *label, out);
                continue;
            }
            // The placeholder gives way to an input method's composition.
            if (field && field->placeholder.get() == label && !field->composition().empty()) continue;
            auto [h, v] = alignmentOf(label->alignment);
            const bool oneLine = label->ellipsis;
            out.text(rect, oneLine ? shortened(*label, rect.width()) : label->text(), toUi(label->color),
                     static_cast<float>(label->fontSize), h, v, label->wrap && !oneLine);
            out.primitives.back().bold = label->bold;
        }
    }
    if (visible && control) drawControlExtras(o, rect, out);

    // A scroll view's viewport clips what scrolls inside it.
    bool clip = (ownScroll && !ownScroll->viewport) || (parentScroll && rt && parentScroll->viewport.get() == rt);
    if (clip) {
        out.pushClip(rect);
        clips_.push_back({std::max(rect.x0, inside.x0), std::max(rect.y0, inside.y0), std::min(rect.x1, inside.x1),
                          std::min(rect.y1, inside.y1)});
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) drawObject(o.child(i), out, ownScroll);
    if (clip) {
        out.popClip();
        clips_.pop_back();
    }
}

void EngineUi::drawControlExtras(engine::GameObject& o, const UiRect& r, UiFrame& out) {
    if (auto* s = o.getComponent<engine::Slider>(); s && s->enabled()) {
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
        out.saturationValue(square, toUi(hsvToColor(h, 1, 1)));
        out.hueBar(hue);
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
        if (d->isExpanded() && !d->options().empty()) {
            OpenList list;
            list.dropdown = d;
            const float rowH = std::max(r.height(), 24.0f);
            list.rowHeight = rowH;
            const float total = rowH * static_cast<float>(d->options().size());
            const float below = kH - r.y1 - 4, above = r.y0 - 4;
            // Below when it fits, else above when it fits, else on the roomier side, scrolling.
            bool down = total <= below || (total > above && below >= above);
            float room = std::min(total, down ? below : above);
            room = std::max(rowH, std::floor(room / rowH) * rowH);
            list.view = down ? UiRect{r.x0, r.y1, r.x1, r.y1 + room} : UiRect{r.x0, r.y0 - room, r.x1, r.y0};
            list.scrollMax = std::max(0.0f, total - room);
            if (!(listShown_ == engine::Handle<engine::Dropdown>(d))) {  // just opened: show the chosen option
                listShown_ = d;
                listScroll_ = rowH * static_cast<float>(std::max(d->value(), 0)) - (room - rowH) * 0.5f;
            }
            listScroll_ = std::clamp(listScroll_, 0.0f, list.scrollMax);
            for (std::size_t i = 0; i < d->options().size(); ++i) {
                const float y = list.view.y0 + rowH * static_cast<float>(i) - listScroll_;
                list.rows.push_back({r.x0, y, r.x1, y + rowH});
            }
            openLists_.push_back(std::move(list));
        } else if (listShown_ == engine::Handle<engine::Dropdown>(d)) {
            listShown_ = {};
        }
    }
    if (auto* f = o.getComponent<engine::InputField>(); f && f->enabled() && f->isFocused()) {
        out.outline(r, {0.2f, 0.45f, 0.95f, 1}, 2);
        // Typing was cut at the limit: say so under the field, where the person is looking.
        if (f->limitReached()) {
            UiRect notice{r.x0, r.y1 + 1, r.x1 + 160, r.y1 + 16};
            out.fill({notice.x0, notice.y0, notice.x0 + 8 + (measure_ ? measure_(f->limitMessage(), 13) : 7.0f * f->limitMessage().size()), notice.y1},
                     {0.1f, 0.05f, 0.05f, 0.85f}, 3);
            out.text({notice.x0 + 4, notice.y0, notice.x1, notice.y1}, f->limitMessage(), {1, 0.55f, 0.45f, 1}, 13,
                     HAlign::Left, VAlign::Middle, false);
        }
    }
    // Controls that cannot be used now are greyed out (a locked position switch, a disabled button).
    for (std::size_t i = 0; i < o.componentCount(); ++i)
        if (auto* sel = dynamic_cast<engine::Selectable*>(&o.component(i)); sel && sel->enabled() && !sel->interactable) {
            out.fill(r, {0.5f, 0.5f, 0.5f, 0.45f});
            break;
        }
}

void EngineUi::drawOpenLists(UiFrame& out) {
    for (const OpenList& l : openLists_) {
        engine::Dropdown* d = l.dropdown.get();
        if (!d) continue;
        out.pushClip(l.view);
        for (std::size_t i = 0; i < l.rows.size() && i < d->options().size(); ++i) {
            const UiRect& row = l.rows[i];
            if (row.y1 <= l.view.y0 || row.y0 >= l.view.y1) continue;
            bool chosen = static_cast<int>(i) == d->value();
            out.fill(row, chosen ? UiColour{0.82f, 0.88f, 1.0f, 1} : UiColour{1, 1, 1, 1});
            out.outline(row, {0.6f, 0.6f, 0.6f, 1});
            UiRect textRect{row.x0 + 8, row.y0, row.x1 - 4, row.y1};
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
        }
        if (l.scrollMax > 0) {  // where the shown rows are among all of them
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
    const int row = static_cast<int>(std::floor((y - view.y0 + scroll) / rowHeight));
    return row >= 0 && row < static_cast<int>(rows.size()) ? row : -1;
}

EngineUi::OpenList* EngineUi::openListAt(float x, float y) {
    for (OpenList& l : openLists_)
        if (l.dropdown.get() && l.view.contains(x, y)) return &l;
    return nullptr;
}

engine::InputField* EngineUi::focusedField() const {
    engine::InputField* f = engine::InputField::focusedField();
    return f && f->isActiveAndEnabled() ? f : nullptr;
}

bool EngineUi::typing() const { return focusedField() != nullptr; }

void EngineUi::leaveFocusUnless(engine::GameObject* target) {
    engine::InputField* f = engine::InputField::focusedField();
    if (f && (!target || &f->gameObject() != target)) f->endEdit();
}

// ---- text fields -----------------------------------------------------------------------------

EngineUi::FieldView EngineUi::fieldView(const engine::InputField& f, std::string shown) const {
    const engine::Label* label = f.textComponent.get();
    const auto* frt = f.gameObject().getComponent<engine::RectTransform>();
    const auto* lrt = label ? label->gameObject().getComponent<engine::RectTransform>() : nullptr;
    UiRect box = lrt ? toUiRect(lrt->worldRect()) : frt ? toUiRect(frt->worldRect()) : UiRect{};
    const float size = label ? static_cast<float>(label->fontSize) : 14.0f;
    FieldView v{FieldTextLayout(std::move(shown), size, f.multiLine ? std::max(box.width(), 1.0f) : 0.0f, measure_), 0, 0, box};
    float alignX = 0;
    if (label && !f.multiLine) {
        auto [h, vAlign] = alignmentOf(label->alignment);
        (void)vAlign;
        const float room = box.width() - v.layout.lineWidth(0);
        if (room > 0) alignX = h == HAlign::Centre ? room * 0.5f : h == HAlign::Right ? room : 0.0f;
    }
    v.originX = box.x0 + alignX - f.scrollX;
    v.originY = f.multiLine ? box.y0 - f.scrollY : (box.y0 + box.y1 - size) * 0.5f;
    return v;
}

void EngineUi::keepCaretVisible(engine::InputField& f, const FieldView& v, std::size_t caret) {
    const bool moved = !(followed_ == engine::Handle<engine::InputField>(&f)) || followedCaret_ != caret ||
                       followedText_ != v.layout.text();
    followed_ = &f;
    followedCaret_ = caret;
    followedText_ = v.layout.text();
    if (!f.multiLine) {
        const float w = v.box.width(), x = v.layout.xOf(caret);
        if (moved && x - f.scrollX > w - 2) f.scrollX = x - w + 2;
        if (moved && x < f.scrollX) f.scrollX = x;
        f.scrollX = std::clamp(f.scrollX, 0.0f, std::max(0.0f, v.layout.lineWidth(0) - w + 2));
        return;
    }
    const float h = v.box.height(), lh = v.layout.lineHeight();
    const float top = lh * static_cast<float>(v.layout.lineOf(caret));
    if (moved && top + lh - f.scrollY > h) f.scrollY = top + lh - h;
    if (moved && top < f.scrollY) f.scrollY = top;
}

void EngineUi::drawFieldText(engine::InputField& f, const engine::Label& label, UiFrame& out) {
    const bool focused = f.isFocused() && f.isActiveAndEnabled();
    const bool composing = focused && !f.composition().empty();
    const std::size_t caret = f.caret() + (composing ? f.compositionCaret() : 0);
    if (!focused) f.scrollX = 0;  // a field left alone shows the start of its text
    FieldView v = fieldView(f, composing ? f.shownText() : f.text());
    if (focused) {
        keepCaretVisible(f, v, caret);
        v = fieldView(f, v.layout.text());
    }
    if (f.multiLine) {  // a wheel may have scrolled past either end
        const float most = std::max(0.0f, v.layout.height() - v.box.height());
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
            const bool breakSelected = f.selectionEnd() > lines[i].end && i + 1 < lines.size() && lines[i + 1].begin > lines[i].end;
            if (from > to || (from == to && !breakSelected)) continue;
            const float top = v.originY + lh * static_cast<float>(i);
            float x0 = v.originX + v.layout.xOf(from), x1 = v.originX + v.layout.xOf(to);
            if (to == lines[i].end && i + 1 < lines.size() && lines[i + 1].begin == to) x1 = v.originX + v.layout.lineWidth(i);
            if (breakSelected) x1 += lh * 0.3f;  // a selected line break shows as a little room
            out.fill({x0, top, x1, top + lh}, {0.45f, 0.62f, 1.0f, 0.55f});
        }
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const float top = v.originY + lh * static_cast<float>(i);
        if (top + lh <= v.box.y0 || top >= v.box.y1 || lines[i].end <= lines[i].begin) continue;
        out.text({v.originX, top, v.originX + v.layout.lineWidth(i) + lh, top + lh},
                 shown.substr(lines[i].begin, lines[i].end - lines[i].begin), toUi(label.color),
                 static_cast<float>(label.fontSize), HAlign::Left, VAlign::Top, false);
        out.primitives.back().bold = label.bold;
    }
    if (composing) {  // the composition underlined where it will land
        const std::size_t from = f.caret(), to = f.caret() + f.composition().size();
        const std::size_t line = v.layout.lineOf(from);
        const float y = v.originY + lh * static_cast<float>(line + 1) - 1;
        const float x0 = v.originX + v.layout.xOf(from);
        const float x1 = v.layout.lineOf(to) == line ? v.originX + v.layout.xOf(to) : v.originX + v.layout.lineWidth(line);
        out.fill({x0, y - 1.5f, x1, y}, toUi(label.color));
    }
    if (focused) {
        const std::size_t line = v.layout.lineOf(caret);
        const float x = v.originX + v.layout.xOf(caret), top = v.originY + lh * static_cast<float>(line);
        caretRect_ = UiRect{x, top, x + 2, top + lh};
        if (caretOn_) out.fill(*caretRect_, toUi(label.color));
    }
    out.popClip();
}

std::size_t EngineUi::fieldOffsetAt(const engine::InputField& f, float x, float y) const {
    FieldView v = fieldView(f, f.text());
    return v.layout.offsetAt(x - v.originX, y - v.originY);
}

std::string EngineUi::shortened(const engine::Label& label, float width) const {
    const std::string& text = label.text();
    const float size = static_cast<float>(label.fontSize);
    auto widthOf = [&](std::string_view t) {
        return measure_ ? measure_(t, size) : 0.55f * size * static_cast<float>(engine::utf8::count(t));
    };
    if (widthOf(text) <= width) return text;
    static constexpr std::string_view kEllipsis = "\xE2\x80\xA6";
    // The most whole characters that fit with the ellipsis after them.
    std::size_t low = 0, high = engine::utf8::count(text);
    while (low < high) {
        const std::size_t mid = (low + high + 1) / 2;
        std::string candidate = text.substr(0, engine::utf8::offsetOf(text, mid));
        candidate += kEllipsis;
        if (widthOf(candidate) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    std::string out = text.substr(0, engine::utf8::offsetOf(text, low));
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out + std::string(kEllipsis);
}

bool EngineUi::pointerDown(engine::Runtime& rt, float x, float y, int clicks, bool extend) {
    // An open list takes the press first: a row chooses on release (unless the press became a
    // drag that scrolled the list), anywhere else closes it.
    if (OpenList* l = openListAt(x, y); l && l->dropdown->isExpanded()) {
        leaveFocusUnless(nullptr);
        listPress_ = {l->dropdown, y, listScroll_, false};
        return true;
    }
    for (const OpenList& l : openLists_) {
        engine::Dropdown* d = l.dropdown.get();
        if (!d || !d->isExpanded()) continue;
        if (toUiRect(d->gameObject().getComponent<engine::RectTransform>()->worldRect()).contains(x, y)) continue;
        d->choose(d->value());  // closes without a change
    }
    engine::GameObject* target = engine::pointerDownAt(rt, {x, kH - y});
    leaveFocusUnless(target);
    if (!target) return false;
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
        if (clicks < 2) selecting_ = f;
    }
    return true;
}

void EngineUi::pointerUp(engine::Runtime& rt, float x, float y) {
    dragging_ = {};
    selecting_ = {};
    if (engine::Dropdown* d = listPress_.dropdown.get()) {
        const bool moved = listPress_.moved;
        listPress_ = {};
        for (const OpenList& l : openLists_)
            if (l.dropdown.get() == d && d->isExpanded() && !moved)
                if (int row = l.rowAt(x, y, listScroll_); row >= 0) {
                    d->choose(row);
                    openLists_.clear();
                    break;
                }
        rt.pointerPressed().reset();
        return;
    }
    engine::pointerUpAt(rt, {x, kH - y});
}

void EngineUi::pointerDrag(engine::Runtime& rt, float x, float y) {
    if (engine::GameObject* o = dragging_.get()) dragTo(*o, x, y);
    if (listPress_.dropdown.get()) {  // a drag on an open list scrolls it
        const float dy = y - listPress_.startY;
        if (std::fabs(dy) > 6) listPress_.moved = true;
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
        if (x >= hue.x0 - 2) {
            h = std::clamp((y - hue.y0) / std::max(hue.height(), 1.0f), 0.0f, 0.999f);
        } else {
            s = std::clamp((x - square.x0) / std::max(square.width(), 1.0f), 0.0f, 1.0f);
            v = std::clamp(1 - (y - square.y0) / std::max(square.height(), 1.0f), 0.0f, 1.0f);
        }
        engine::Color c = hsvToColor(h, s, v);
        c.a = p->color().a;
        p->setColor(c);
    }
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
        if (up && line == 0)
            f->setCaret(0, extend);
        else if (!up && line + 1 >= v.layout.lines().size())
            f->setCaret(f->text().size(), extend);
        else
            f->setCaret(v.layout.offsetAt(v.layout.xOf(f->caret()), v.layout.lineHeight() * (static_cast<float>(up ? line - 1 : line + 1) + 0.5f)),
                        extend);
        return true;
    }
    f->handleKey(key, mods);
    return true;
}

void EngineUi::wheel(engine::Runtime& rt, float x, float y, float steps) {
    if (OpenList* l = openListAt(x, y)) {
        listScroll_ = std::clamp(listScroll_ - steps * l->rowHeight, 0.0f, l->scrollMax);
        return;
    }
    for (engine::GameObject* o = engine::hitTest(rt, {x, kH - y}); o; o = o->parent()) {
        // A long text in a multi-line field scrolls inside the field, three lines a step.
        if (auto* f = o->getComponent<engine::InputField>(); f && f->multiLine && f->isActiveAndEnabled()) {
            const engine::Label* l = f->textComponent.get();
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
