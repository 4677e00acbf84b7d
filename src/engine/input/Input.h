#pragma once
// Keyboard, pointer, virtual buttons and axes, as seen during one frame. Events queued between
// frames (by the window or by a script) take effect at the start of the next frame, so "down this
// frame" holds for exactly one frame.

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class Key {
    Unknown, A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Escape, Return, Space, Tab, Backspace, Delete, LeftShift, RightShift, LeftControl, RightControl,
    LeftAlt, RightAlt, Up, Down, Left, Right, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Home, End,
    Count
};

// The modifier keys held with a key (a chord such as Ctrl+Shift+Left).
struct KeyModifiers {
    bool control = false;
    bool shift = false;
    bool alt = false;
};

// "J", "Escape", "Return", "Space", "Up", "F1", "0"... -> Key (Unknown when not a key name).
Key keyFromName(std::string_view name);
const char* keyName(Key key);

class Input {
public:
    Input();

    // ---- feeding (window, script runner, tests); applied at the next beginFrame ----
    void queueKey(Key key, bool down);
    void queuePointerMove(Vec2 position);
    // Pointer travel reported by the device itself (window pixels, y down). A locked pointer stays
    // put, so a mouse look must read this rather than the position.
    void queuePointerDelta(Vec2 delta);
    void queuePointerButton(int button, bool down);
    // Wheel steps (positive away from the person), added up until the next frame.
    void queueWheel(float steps);
    // Sets an axis value ("Horizontal", "Vertical", "Mouse X", ...) until changed again.
    void setAxis(std::string name, float value);
    // Maps a virtual button ("Fire", "Jump") to keys and pointer buttons.
    void bindButton(std::string name, std::vector<Key> keys, std::vector<int> pointerButtons = {});
    // Presses or releases a virtual button directly, as an on-screen touch control does; it is
    // held while either this or one of its bound keys is.
    void queueButton(std::string name, bool down);

    // ---- the frame ----
    void beginFrame();

    bool getKey(Key key) const;
    bool getKeyDown(Key key) const;
    // Spends this frame's press of the key: later readers see no press (the key stays held).
    void spendKeyDown(Key key);
    bool getKeyUp(Key key) const;
    // The modifiers that were held when the key last went down, read in the order the events came:
    // a chord tapped faster than a frame (Ctrl down, Y down, Y up, Ctrl up) still counts as Ctrl+Y.
    KeyModifiers modifiersAtPress(Key key) const;
    // Any Control key held now.
    bool controlHeld() const { return getKey(Key::LeftControl) || getKey(Key::RightControl); }
    bool anyKeyDown() const;
    bool getButton(std::string_view name) const;
    bool getButtonDown(std::string_view name) const;
    bool getButtonUp(std::string_view name) const;
    float getAxis(std::string_view name) const;
    Vec2 pointerPosition() const { return pointer_; }
    // The travel queued for this frame (zero when none).
    Vec2 pointerDelta() const { return pointerDelta_; }
    // True once any travel was queued: the device reports it, and positions need not be compared.
    bool reportsPointerDelta() const { return reportsDelta_; }
    // The wheel steps queued for this frame (zero when none).
    float wheel() const { return wheel_; }
    bool getPointerButton(int button) const;
    bool getPointerButtonDown(int button) const;
    bool getPointerButtonUp(int button) const;

private:
    static constexpr int kPointerButtons = 3;
    struct Binding {
        std::vector<Key> keys;
        std::vector<int> pointerButtons;
    };
    struct QueuedEvent {
        enum class Kind { Key, Move, Button, Virtual } kind;
        Key key = Key::Unknown;
        int button = 0;
        bool down = false;
        Vec2 position;
        std::string name;  // the virtual button, for Kind::Virtual
    };
    struct DirectButton {
        bool held = false, down = false, up = false;
    };
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    KeyModifiers heldModifiers() const;
    template <class Pred>
    bool anyBinding(std::string_view name, Pred pred) const;

    bool held_[static_cast<int>(Key::Count)] = {};
    bool down_[static_cast<int>(Key::Count)] = {};
    bool up_[static_cast<int>(Key::Count)] = {};
    KeyModifiers pressedWith_[static_cast<int>(Key::Count)] = {};
    bool pointerHeld_[kPointerButtons] = {};
    bool pointerDown_[kPointerButtons] = {};
    bool pointerUp_[kPointerButtons] = {};
    Vec2 pointer_;
    Vec2 pointerDelta_;
    Vec2 queuedDelta_;
    float wheel_ = 0, queuedWheel_ = 0;
    bool reportsDelta_ = false;
    std::vector<QueuedEvent> queue_;
    std::unordered_map<std::string, float, NameHash, std::equal_to<>> axes_;
    std::unordered_map<std::string, Binding, NameHash, std::equal_to<>> bindings_;
    std::unordered_map<std::string, DirectButton, NameHash, std::equal_to<>> direct_;
};

}  // namespace engine
