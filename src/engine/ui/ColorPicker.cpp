/*
 * Converts between colours and hex text, and funnels colour changes through apply, which clamps,
 * compares, stores, refreshes the linked field and then reports. An edit that ends in the linked
 * field comes back through its onEndEdit listener to setHtml, so typing and code share that path.
 * The field is written without notification, so showing a colour does not start another change.
 */
#include "engine/ui/ColorPicker.h"

#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"

namespace engine {

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Rounds to the nearest byte, so parsed text converts back unchanged: 0.5 gives 127.5, then 128,
// printed as 80.
std::uint8_t byteOf(float v) { return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0f)); }
}  // namespace

std::optional<Color> parseHtmlColor(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    // Six digits never reach the fourth entry, so alpha stays 1.
    float ch[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < text.size(); i += 2) {
        // Each pair makes one byte: "80" is 8 * 16 + 0 = 128, stored as about 0.502. The size
        // check above keeps i + 1 in range.
        int hi = hexDigit(text[i]), lo = hexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{ch[0], ch[1], ch[2], ch[3]};
}

std::string toHtmlRgb(Color c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", byteOf(c.r), byteOf(c.g), byteOf(c.b));
    return buf;
}

std::string toHtmlRgba(Color c) {
    char buf[10];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", byteOf(c.r), byteOf(c.g), byteOf(c.b), byteOf(c.a));
    return buf;
}

void ColorPicker::setColor(Color c) { apply(c, true); }
void ColorPicker::setColorWithoutNotify(Color c) { apply(c, false); }

void ColorPicker::apply(Color c, bool notify) {
    // Clamping precedes the comparison, so asking for red 2.0 when red is already 1 counts as no
    // change.
    c = {clamp01(c.r), clamp01(c.g), clamp01(c.b), clamp01(c.a)};
    if (c == color_) return;
    color_ = c;
    // The field is refreshed before anyone is told, so listeners find it already showing the new
    // colour.
    showInField();
    if (!notify) return;
    onColorChanged.invoke(c);
    if (GameObject* r = receiver.get(); r && !receiverOperation.empty()) r->sendMessage(receiverOperation, c);
}

bool ColorPicker::setHtml(std::string_view text) {
    auto c = parseHtmlColor(text);
    if (!c) return false;
    setColor(*c);
    return true;
}

void ColorPicker::showInField() {
    if (InputField* f = field_.get()) f->setTextWithoutNotify(html());
}

void ColorPicker::linkTextField(InputField* field) {
    // Without this, the previously linked field would go on setting the colour.
    if (InputField* old = field_.get()) old->onEndEdit.removeListener(fieldListener_);
    field_ = field;
    if (!field) return;
    // The listener lives in the field and may outlast the picker, so it holds a handle and checks
    // it instead of capturing this.
    Handle<ColorPicker> self(this);
    fieldListener_ = field->onEndEdit.addListener([self](const std::string& text) {
        ColorPicker* p = self.get();
        if (!p) return;
        if (!p->setHtml(text)) p->showInField();  // not a colour: show the current one again
    });
    showInField();
}

void ColorPicker::onDestroy() {
    if (InputField* f = field_.get()) f->onEndEdit.removeListener(fieldListener_);
}

}  // namespace engine
