/*
 * Turns input reported between frames into state that stays fixed while a frame runs. The queue
 * functions append events, and beginFrame replays them in arrival order, updating what is held and
 * marking a press or release only where the held state changes. Wheel steps and pointer travel are
 * summed outside the queue and handed over in the same call. The button queries combine keys and
 * pointer buttons bound to a name with presses queued directly under that name. beginFrame must
 * run once per frame before anything reads input, since it also ends the previous frame's presses
 * and releases.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

namespace engine {

namespace {
// Indexed by the numeric value of Key, so the order must match the enum: Key::A is 1 and finds
// "A". A name left out would shift the later ones and leave a null pointer at the end.
constexpr std::array<const char*, static_cast<int>(Key::Count)> kKeyNames = {
    "Unknown", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S",
    "T", "U", "V", "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Escape", "Return",
    "Space", "Tab", "Backspace", "Delete", "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt",
    "RightAlt", "Up", "Down", "Left", "Right", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10",
    "F11", "F12", "Home", "End"};

bool validButton(int b) { return b >= 0 && b < 3; }
}  // namespace

namespace {
// Sizes are compared first because std::equal reads as many characters of b as a has. The casts
// matter since tolower is undefined for negative char values.
bool sameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

Key keyFromName(std::string_view name) {
    for (std::size_t i = 1; i < kKeyNames.size(); ++i)
        if (sameLetters(kKeyNames[i], name)) return static_cast<Key>(i);
    if (sameLetters(name, "Enter")) return Key::Return;
    if (sameLetters(name, "Esc")) return Key::Escape;
    return Key::Unknown;
}

// A negative value becomes huge as size_t, so the one comparison catches both ends of the range.
const char* keyName(Key key) {
    auto i = static_cast<std::size_t>(key);
    return i < kKeyNames.size() ? kKeyNames[i] : "Unknown";
}

Input::Input() {
    // The usual defaults; scenes may rebind.
    bindButton("Fire", {Key::LeftControl}, {0});
    bindButton("Jump", {Key::Space});
    bindButton("Cancel", {Key::Escape});
    bindButton("Submit", {Key::Return});
}

void Input::queueKey(Key key, bool down) {
    // Both values are refused here because beginFrame indexes its arrays without checking, and
    // Count would be one past the end.
    if (key == Key::Unknown || key == Key::Count) throw std::invalid_argument("input: not a key");
    queue_.push_back({QueuedEvent::Kind::Key, key, 0, down, {}, {}});
}

void Input::queuePointerMove(Vec2 position) { queue_.push_back({QueuedEvent::Kind::Move, Key::Unknown, 0, false, position, {}}); }

void Input::queuePointerDelta(Vec2 delta) {
    queuedDelta_ += delta;
    reportsDelta_ = true;
}

void Input::queuePointerButton(int button, bool down) {
    if (!validButton(button)) throw std::invalid_argument("input: pointer button must be 0, 1 or 2");
    queue_.push_back({QueuedEvent::Kind::Button, Key::Unknown, button, down, {}, {}});
}

// Bypasses the queue, so the value is readable at once and survives beginFrame.
void Input::setAxis(std::string name, float value) { axes_[std::move(name)] = value; }

void Input::bindButton(std::string name, std::vector<Key> keys, std::vector<int> pointerButtons) {
    // Checked before anything is stored, so a throw leaves an earlier binding intact. A valid call
    // replaces that binding rather than adding to it.
    for (int b : pointerButtons)
        if (!validButton(b)) throw std::invalid_argument("input: pointer button must be 0, 1 or 2");
    bindings_[std::move(name)] = Binding{std::move(keys), std::move(pointerButtons)};
}

void Input::queueButton(std::string name, bool down) {
    if (name.empty()) throw std::invalid_argument("input: a virtual button needs a name");
    QueuedEvent e{QueuedEvent::Kind::Virtual, Key::Unknown, 0, down, {}, std::move(name)};
    queue_.push_back(std::move(e));
}

// Also hides the press from anyKeyDown and from getButtonDown for names bound to this key.
void Input::spendKeyDown(Key key) {
    if (key != Key::Unknown && key != Key::Count) down_[static_cast<int>(key)] = false;
}

void Input::queueWheel(float steps) { queuedWheel_ += steps; }

void Input::beginFrame() {
    // Cleared before the early return below, so a frame without events still ends the last frame's
    // presses and releases.
    for (auto& [name, b] : direct_) b.down = b.up = false;
    std::memset(down_, 0, sizeof down_);
    std::memset(up_, 0, sizeof up_);
    std::memset(pointerDown_, 0, sizeof pointerDown_);
    std::memset(pointerUp_, 0, sizeof pointerUp_);
    pointerDelta_ = queuedDelta_;
    queuedDelta_ = {};
    wheel_ = queuedWheel_;
    queuedWheel_ = 0;
    if (queue_.empty()) return;
    for (const auto& e : queue_) {
        switch (e.kind) {
            case QueuedEvent::Kind::Key: {
                int k = static_cast<int>(e.key);
                // A repeated down for a held key gives no new press. Down and up queued together
                // set both down_ and up_ and leave the key not held.
                if (e.down && !held_[k]) {
                    down_[k] = true;
                    // Taken before held_ is updated, so a lone LeftControl press does not record
                    // itself as its own modifier.
                    pressedWith_[k] = heldModifiers();
                }
                if (!e.down && held_[k]) up_[k] = true;
                held_[k] = e.down;
                break;
            }
            case QueuedEvent::Kind::Move: pointer_ = e.position; break;
            case QueuedEvent::Kind::Button:
                if (e.down && !pointerHeld_[e.button]) pointerDown_[e.button] = true;
                if (!e.down && pointerHeld_[e.button]) pointerUp_[e.button] = true;
                pointerHeld_[e.button] = e.down;
                break;
            case QueuedEvent::Kind::Virtual: {
                // Creates the entry, all false, the first time a name is queued; no binding is
                // needed.
                DirectButton& b = direct_[e.name];
                if (e.down && !b.held) b.down = true;
                if (!e.down && b.held) b.up = true;
                b.held = e.down;
                break;
            }
        }
    }
    queue_.clear();
}

// Unknown passes the range check but reads false, since queueKey never lets it be set.
bool Input::getKey(Key key) const { return key < Key::Count && held_[static_cast<int>(key)]; }
bool Input::getKeyDown(Key key) const { return key < Key::Count && down_[static_cast<int>(key)]; }
bool Input::getKeyUp(Key key) const { return key < Key::Count && up_[static_cast<int>(key)]; }
KeyModifiers Input::modifiersAtPress(Key key) const {
    return key < Key::Count ? pressedWith_[static_cast<int>(key)] : KeyModifiers{};
}

KeyModifiers Input::heldModifiers() const {
    KeyModifiers m;
    m.control = getKey(Key::LeftControl) || getKey(Key::RightControl);
    m.shift = getKey(Key::LeftShift) || getKey(Key::RightShift);
    m.alt = getKey(Key::LeftAlt) || getKey(Key::RightAlt);
    return m;
}

// Presses made through queueButton do not count here.
bool Input::anyKeyDown() const {
    return std::any_of(std::begin(down_), std::end(down_), [](bool b) { return b; }) ||
           std::any_of(std::begin(pointerDown_), std::end(pointerDown_), [](bool b) { return b; });
}

// Calls pred with (key, -1) or (Unknown, button), so a negative button tells the callers' lambdas
// to test the key. A name without a binding gives false.
template <class Pred>
bool Input::anyBinding(std::string_view name, Pred pred) const {
    auto it = bindings_.find(name);
    if (it == bindings_.end()) return false;
    for (Key k : it->second.keys)
        if (pred(k, -1)) return true;
    for (int b : it->second.pointerButtons)
        if (pred(Key::Unknown, b)) return true;
    return false;
}

bool Input::getButton(std::string_view name) const {
    auto d = direct_.find(name);
    if (d != direct_.end() && d->second.held) return true;
    return anyBinding(name, [&](Key k, int b) { return b < 0 ? getKey(k) : getPointerButton(b); });
}
// Each source is tested separately: with LeftControl already holding "Fire", pressing pointer
// button 0 reports another press.
bool Input::getButtonDown(std::string_view name) const {
    auto d = direct_.find(name);
    if (d != direct_.end() && d->second.down) return true;
    return anyBinding(name, [&](Key k, int b) { return b < 0 ? getKeyDown(k) : getPointerButtonDown(b); });
}
// Likewise true when one source is released, even if another still holds the button.
bool Input::getButtonUp(std::string_view name) const {
    auto d = direct_.find(name);
    if (d != direct_.end() && d->second.up) return true;
    return anyBinding(name, [&](Key k, int b) { return b < 0 ? getKeyUp(k) : getPointerButtonUp(b); });
}

float Input::getAxis(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

// An invalid button reads as false here, while queuePointerButton throws for it.
bool Input::getPointerButton(int b) const { return validButton(b) && pointerHeld_[b]; }
bool Input::getPointerButtonDown(int b) const { return validButton(b) && pointerDown_[b]; }
bool Input::getPointerButtonUp(int b) const { return validButton(b) && pointerUp_[b]; }

}  // namespace engine
