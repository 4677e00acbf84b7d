/*
 * Fills the runner's table of script commands, pairing each name and its argument shapes with a
 * handler that returns a CommandStep: done, failed with a reason, or asking for more frames.
 * Commands aimed at a scene object are wrapped by act() or check(), which find the object and turn
 * the message in a ControlOutcome into a failure; an empty outcome is a success. Keys and buttons
 * go into the runtime's input queue, except for a chord that a focused text field takes. The
 * handlers reach the runtime, output and hooks through one shared object that only refers to the
 * ScriptHost, so the host must outlive the table.
 */
#include "app/ScriptCommands.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <ostream>

#include "app/CaptionCommands.h"
#include "app/KitCommands.h"
#include "app/PickCommand.h"
#include "app/ScriptControls.h"
#include "app/ScriptObjects.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ModalLayer.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"

#include <spdlog/spdlog.h>

namespace forgeon::app {
namespace {

using Kind = ArgKind;

ArgShape name() { return {Kind::Name, {}, "NAME"}; }
ArgShape yesNo() { return {Kind::Choice, {"yes", "no"}, ""}; }
ArgShape downUpTap() { return {Kind::Choice, {"down", "up", "tap"}, ""}; }

// Appended piece by piece: GCC 12 at -O3 misreads `"\"" + text + "\""` as an overlapping copy.
std::string shownAs(const std::string& text) {
    std::string out = "\"";
    out += AutomationScript::encodeEscapes(text);
    out += '"';
    return out;
}
std::string yesNoText(bool b) { return b ? "yes" : "no"; }

// Gives "#RRGGBBAA". Clamping to 0..1 before scaling keeps the number within 0 to 255 and both
// digits inside the table: 0.5 becomes 127.5, rounds to 128 and prints as 80.
std::string colorText(engine::Color c) {
    auto ch = [](float v) {
        static const char* hex = "0123456789ABCDEF";
        int i = static_cast<int>(std::lround(engine::clamp01(v) * 255.0f));
        return std::string{hex[i / 16], hex[i % 16]};
    };
    std::string out = "#";
    for (float v : {c.r, c.g, c.b, c.a}) out += ch(v);
    return out;
}

// One 8-bit step of slack: colours set from hexadecimal text round-trip through floats.
bool sameChannel(float a, float b) { return std::fabs(a - b) <= 0.5f / 255.0f + 1e-6f; }

// Runs frames until `seconds` of frame time have passed.
CommandStep waitFor(double seconds) {
    // `wait 0` ends here without costing a frame.
    if (seconds <= 0) return CommandStep::done();
    auto passed = std::make_shared<double>(0.0);
    return CommandStep::frames([passed, seconds](double dt) {
        *passed += dt;
        // The small allowance absorbs rounding in the sum, so sixty frames of 1/60 s satisfy `wait
        // 1` and no extra frame is needed.
        return *passed + 1e-9 >= seconds;
    });
}

// A press, then a release one frame later, then one more frame so the release is seen.
CommandStep tap(std::function<void(bool down)> feed) {
    // Has to come before the callback is built, because that moves feed out of the parameter.
    feed(true);
    auto framesSeen = std::make_shared<int>(0);
    return CommandStep::frames([feed = std::move(feed), framesSeen](double) {
        // The counter is shared through a pointer, so it keeps its value between calls even if the
        // callback is copied.
        if (++*framesSeen == 1) {
            feed(false);
            return false;
        }
        return true;
    });
}

// Must be owned by a shared_ptr before install() runs: shared_from_this() throws std::bad_weak_ptr
// otherwise. Handlers that use the object capture that pointer; those that need only their
// arguments do without it.
class Builtins : public std::enable_shared_from_this<Builtins> {
public:
    explicit Builtins(ScriptHost& host) : host_(host) {}

    // Argument numbers in the handlers follow the order of the shapes. With {name(), yesNo()} the
    // object is argument 0 and the answer is argument 1, so a change to the shapes must be matched
    // in the handler.
    void install(ScriptRunner& r) {
        r.addCommand({"press", {name()}}, act([](engine::GameObject& o, const ScriptCommand&) {
                         return ScriptControls::press(o);
                     }));
        r.addCommand({"down", {name()}}, act([](engine::GameObject& o, const ScriptCommand&) {
                         return ScriptControls::pointerDown(o);
                     }));
        r.addCommand({"up", {name()}}, act([](engine::GameObject& o, const ScriptCommand&) {
                         return ScriptControls::pointerUp(o);
                     }));
        r.addCommand({"toggle", {name(), {Kind::Choice, {"on", "off"}, ""}}},
                     act([](engine::GameObject& o, const ScriptCommand& c) {
                         // The shape admits only on and off, so anything but "on" switches off.
                         return ScriptControls::toggle(o, c.text(1) == "on");
                     }));
        r.addCommand({"select", {name(), {Kind::Count, {}, "INDEX"}}},
                     act([](engine::GameObject& o, const ScriptCommand& c) -> ControlOutcome {
                         // Tested on the 64-bit count before it is cast to int below, where a huge
                         // number could turn into a different index.
                         if (c.count(1) > 1000000) return "no option " + std::to_string(c.count(1));
                         return ScriptControls::select(o, static_cast<int>(c.count(1)));
                     }));
        r.addCommand({"type", {name(), {Kind::RestRaw, {}, "TEXT"}}},
                     act([](engine::GameObject& o, const ScriptCommand& c) {
                         return ScriptControls::type(o, c.text(1));
                     }));
        r.addCommand({"click", {{Kind::Count, {}, "X"}, {Kind::Count, {}, "Y"}}},
                     [self = shared_from_this()](const ScriptCommand& c) { return self->clickAt(c); });
        r.addCommand({"keys", {name(), {Kind::RestRaw, {}, "TEXT"}}},
                     act([](engine::GameObject& o, const ScriptCommand& c) {
                         return ScriptControls::typeKeys(o, c.text(1));
                     }));
        r.addCommand({"key", {{Kind::Word, {}, "KEY"}, downUpTap()}},
                     [self = shared_from_this()](const ScriptCommand& c) { return self->key(c); });
        r.addCommand({"button", {{Kind::Word, {}, "NAME"}, downUpTap()}},
                     [self = shared_from_this()](const ScriptCommand& c) { return self->button(c); });
        r.addCommand({"wait", {{Kind::Seconds, {}, "SECONDS"}}},
                     [](const ScriptCommand& c) { return waitFor(c.seconds(0)); });
        r.addCommand({"frames", {{Kind::Count, {}, "N"}}}, [](const ScriptCommand& c) {
            auto left = std::make_shared<std::int64_t>(c.count(0));
            // Without this `frames 0` would still cost a frame, since the callback counts down
            // before it tests.
            if (*left == 0) return CommandStep::done();
            // `frames 3` leaves 2, then 1, then 0, and ends on the third call.
            return CommandStep::frames([left](double) { return --*left <= 0; });
        });
        // The expect commands here look once, at the moment they run, and do not wait for a
        // change. A script that expects the result of an action gives it time with `wait` or
        // `frames` first.
        r.addCommand({"expect scene", {{Kind::Word, {}, "NAME"}}}, [self = shared_from_this()](const ScriptCommand& c) {
            const std::string& active = self->rt().scenes().activeSceneName();
            if (active == c.text(0)) return CommandStep::done();
            return CommandStep::fail("the active scene is " + shownAs(active));
        });
        r.addCommand({"expect text", {name(), {Kind::RestEscaped, {}, "TEXT"}}},
                     check([](const engine::GameObject& o, const ScriptCommand& c) -> ControlOutcome {
                         auto shown = ScriptControls::shownText(o);
                         // An object that shows no text at all gets its own message, so it is not
                         // mistaken for one showing an empty text.
                         if (!shown) return std::string("it has no label or text field");
                         if (*shown == c.text(1)) return std::nullopt;
                         return "found " + shownAs(*shown);
                     }));
        // check() falls back to inactive matches, which is what lets `no` succeed; act() would
        // report such an object as not found.
        r.addCommand({"expect active", {name(), yesNo()}},
                     check([](const engine::GameObject& o, const ScriptCommand& c) -> ControlOutcome {
                         bool want = c.text(1) == "yes";
                         if (o.activeInHierarchy() == want) return std::nullopt;
                         return std::string("it is ") + (o.activeInHierarchy() ? "active" : "not active");
                     }));
        r.addCommand({"expect on", {name(), yesNo()}},
                     check([](const engine::GameObject& o, const ScriptCommand& c) -> ControlOutcome {
                         auto on = ScriptControls::isOn(o);
                         // No value means there is no switch to read, which fails for `yes` and
                         // `no` alike.
                         if (!on) return std::string("it has no switch");
                         if (*on == (c.text(1) == "yes")) return std::nullopt;
                         return std::string("the switch is ") + (*on ? "on" : "off");
                     }));
        r.addCommand({"expect open", {name(), yesNo()}},
                     check([](const engine::GameObject& o, const ScriptCommand& c) -> ControlOutcome {
                         const auto* list = o.getComponent<engine::Dropdown>();
                         if (!list) return std::string("it has no drop-down");
                         if (list->isExpanded() == (c.text(1) == "yes")) return std::nullopt;
                         return std::string("its list is ") + (list->isExpanded() ? "open" : "closed");
                     }));
        r.addCommand({"expect usable", {name(), yesNo()}},
                     check([](const engine::GameObject& o, const ScriptCommand& c) -> ControlOutcome {
                         auto usable = ScriptControls::usable(o);
                         // As with the switch, an object without a control fails whichever answer
                         // was wanted.
                         if (!usable) return std::string("it has no control");
                         if (*usable == (c.text(1) == "yes")) return std::nullopt;
                         return "usable is " + yesNoText(*usable);
                     }));
        r.addCommand({"expect color", {name(), {Kind::Color, {}, "COLOR"}}},
                     check([](const engine::GameObject& o, const ScriptCommand& c) -> ControlOutcome {
                         auto color = ScriptControls::color(o);
                         if (!color) return std::string("it has no image or label");
                         const ColorSpec& want = c.color(1);
                         // Alpha takes part only when the wanted colour asks for it through
                         // compareAlpha. The failure message prints the alpha in either case.
                         bool same = sameChannel(color->r, want.r) && sameChannel(color->g, want.g) &&
                                     sameChannel(color->b, want.b) &&
                                     (!want.compareAlpha || sameChannel(color->a, want.a));
                         if (same) return std::nullopt;
                         return "the colour is " + colorText(*color);
                     }));
        r.addCommand({"expect file", {{Kind::Word, {}, "NAME"}, yesNo()}},
                     [self = shared_from_this()](const ScriptCommand& c) { return self->expectFile(c); });
        r.addCommand({"expect opened", {{Kind::RestRaw, {}, "ADDRESS"}}},
                     [self = shared_from_this()](const ScriptCommand& c) {
                         const auto& opened = self->rt().platform().openedUrls();
                         // Only the latest address counts, so a match followed by another opened
                         // address fails. The empty test must come first, as back() on an empty
                         // list is undefined.
                         if (!opened.empty() && opened.back() == c.text(0)) return CommandStep::done();
                         return CommandStep::fail(opened.empty() ? std::string("no address was opened")
                                                                 : "the last address opened is " + shownAs(opened.back()));
                     });
        r.addCommand({"locate", {name()}}, [self = shared_from_this()](const ScriptCommand& c) { return self->locate(c); });
        r.addCommand({"dump", {{Kind::OptionalName, {}, "NAME"}}},
                     [self = shared_from_this()](const ScriptCommand& c) { return self->dump(c); });
        r.addCommand({"expect layout", {}}, [self = shared_from_this()](const ScriptCommand&) {
            const ScriptHost& host_ = self->host_;
            // A hook that is not set and one that returns nullopt end the same way, as a run that
            // cannot draw. An empty list is different: the check ran and found nothing.
            auto problems = host_.layoutProblems ? host_.layoutProblems() : std::nullopt;
            if (!problems) return CommandStep::fail("this run cannot draw the screen to check its layout");
            if (problems->empty()) return CommandStep::done();
            // front() is valid because the empty list returned above. All problems go into one
            // message, so three of them read "3 layout problem(s): a; b; c".
            std::string why = std::to_string(problems->size()) + " layout problem(s): " + problems->front();
            for (std::size_t i = 1; i < problems->size(); ++i) why += "; " + (*problems)[i];
            return CommandStep::fail(why);
        });
        r.addCommand({"shot", {{Kind::Word, {}, "FILE"}}}, [self = shared_from_this()](const ScriptCommand& c) {
            const ScriptHost& host_ = self->host_;
            // The hook is optional, and calling an empty std::function would throw.
            if (!host_.capture) return CommandStep::fail("this run cannot capture the screen");
            engine::Status s = host_.capture(c.text(0));
            if (!s) return CommandStep::fail("the capture failed: " + s.error());
            return CommandStep::done();
        });
    }

private:
    using Action = std::function<ControlOutcome(engine::GameObject&, const ScriptCommand&)>;
    using Check = std::function<ControlOutcome(const engine::GameObject&, const ScriptCommand&)>;

    engine::Runtime& rt() const { return *host_.runtime; }

    // A press and release at a point of the 1280x720 reference (origin top left, as a screenshot
    // shows it), through the same path as the mouse: the control there, else what the 3D view shows.
    CommandStep clickAt(const ScriptCommand& c) {
        constexpr std::int64_t kWidth = 1280, kHeight = 720;
        const std::int64_t x = c.count(0), y = c.count(1);
        // The highest point accepted is 1279 719, as counting starts at 0.
        if (x >= kWidth || y >= kHeight)
            return CommandStep::fail("the point " + std::to_string(x) + " " + std::to_string(y) +
                                     " lies outside the 1280x720 screen");
        engine::Runtime& runtime = rt();
        const engine::Platform& screen = runtime.platform();
        // The engine's pointer goes there too (window pixels from the bottom), as the mouse's does.
        runtime.input().queuePointerMove({(static_cast<float>(x) + 0.5f) / kWidth * static_cast<float>(screen.screenWidth()),
                                          (static_cast<float>(kHeight - y) - 0.5f) / kHeight *
                                              static_cast<float>(screen.screenHeight())});
        // The same point in reference units, with y counted from the bottom and the half added to
        // hit the middle of the pixel: `click 100 200` gives (100.5, 519.5). On a 2560x1440 screen
        // the move queued above goes to (201, 1039).
        const engine::Vec2 at{static_cast<float>(x) + 0.5f, static_cast<float>(kHeight - y) - 0.5f};
        engine::GameObject* down = engine::pointerDownAt(runtime, at);
        // The release follows at once, with no frame between it and the press, unlike the presses
        // made through tap().
        engine::pointerUpAt(runtime, at);
        // A press that meets nothing still passes; the log line is where a script's author can see
        // it.
        spdlog::info("click {} {}: {}", x, y, down ? down->name() : std::string("nothing there"));
        return CommandStep::done();
    }

    // A command that acts on the first active match of its NAME.
    ScriptRunner::Handler act(Action action) {
        // The object is looked up each time the handler runs, not when the command is registered,
        // so it may appear, vanish or be replaced between two uses of the same command.
        return [self = shared_from_this(), action = std::move(action)](const ScriptCommand& c) {
            std::string why;
            engine::GameObject* o = ScriptObjects::resolve(self->rt(), c.object(0), MatchState::ActiveOnly, why);
            if (!o) return CommandStep::fail(why);
            // As for a person: what an open panel's backdrop covers cannot be reached.
            if (const engine::ModalLayer* cover = engine::coveringLayer(*o))
                return CommandStep::fail(o->name() + " lies under the backdrop of " + cover->gameObject().name());
            if (ControlOutcome bad = action(*o, c)) return CommandStep::fail(*bad);
            return CommandStep::done();
        };
    }

    // A check on the first active match of its NAME, else the first match of any state.
    ScriptRunner::Handler check(Check test) {
        // Leaves out the backdrop test of act(), so what lies under an open panel can still be
        // checked. The test gets the object as const, since a check is meant to read and not to
        // change it.
        return [self = shared_from_this(), test = std::move(test)](const ScriptCommand& c) {
            std::string why;
            engine::GameObject* o = ScriptObjects::resolve(self->rt(), c.object(0), MatchState::PreferActive, why);
            if (!o) return CommandStep::fail(why);
            if (ControlOutcome bad = test(*o, c)) return CommandStep::fail(*bad);
            return CommandStep::done();
        };
    }

    // "Z", or a chord such as "Ctrl+Shift+Z": the modifiers go down before the key and come up
    // after it, as a person's fingers do.
    CommandStep key(const ScriptCommand& c) {
        std::vector<engine::Key> keys;
        std::string_view rest = c.text(0);
        while (true) {
            // Searching from index 1 keeps a plus sign at the start as a key name of its own, so
            // "Ctrl++" splits into "Ctrl" and "+". "Ctrl+Shift+Z" is cut at 4, then at 5 in what
            // remains, and leaves "Z" as the last part.
            const std::size_t plus = rest.find('+', 1);
            // For the last part plus is npos, and substr then takes all that is left.
            const std::string_view part = rest.substr(0, plus);
            engine::Key k = keyOrModifier(part);
            // The whole chord is read before anything is pressed, so an unknown part fails without
            // leaving earlier keys down.
            if (k == engine::Key::Unknown) return CommandStep::fail("unknown key '" + std::string(part) + "'");
            keys.push_back(k);
            if (plus == std::string_view::npos) break;
            rest = rest.substr(plus + 1);
        }
        engine::Runtime* runtime = host_.runtime;
        // Shared by the press and the release of a tap. The release must remember who took the
        // press, because the focus may have moved in the frame between them.
        auto takenByField = std::make_shared<bool>(false);
        // Captures the chord by value, since a tap keeps calling this after key() has returned.
        auto feed = [runtime, keys, takenByField](bool down) {
            // A text field with the keyboard takes the chord, as it does from a window's keyboard;
            // the release of a chord it took is its own too.
            engine::InputField* field = engine::InputField::focusedField();
            if (down && field && field->isActiveAndEnabled()) {
                *takenByField = true;
                // The field gets the last key of the chord, with the modifiers as flags:
                // "Ctrl+Shift+Z" arrives as Z with control and shift set. back() is valid because
                // the loop above adds a key before it can break. Nothing goes into the input queue
                // on this path.
                field->handleKey(keys.back(), modifiersOf(keys));
                return;
            }
            if (!down && *takenByField) return;
            if (down) {
                for (engine::Key k : keys) runtime->input().queueKey(k, true);
            } else {
                // Runs backwards through the chord, so "Ctrl+Z" lets go of Z while Ctrl is still
                // down.
                for (auto k = keys.rbegin(); k != keys.rend(); ++k) runtime->input().queueKey(*k, false);
            }
        };
        const std::string& how = c.text(1);
        if (how == "tap") return tap(feed);
        feed(how == "down");
        return CommandStep::done();
    }

    // Left and right keys set the same flag. Every key is looked at, the last included, so a chord
    // that ends in a modifier carries that modifier's flag as well.
    static engine::KeyModifiers modifiersOf(const std::vector<engine::Key>& keys) {
        engine::KeyModifiers mods;
        for (engine::Key k : keys) {
            mods.control |= k == engine::Key::LeftControl || k == engine::Key::RightControl;
            mods.shift |= k == engine::Key::LeftShift || k == engine::Key::RightShift;
            mods.alt |= k == engine::Key::LeftAlt || k == engine::Key::RightAlt;
        }
        return mods;
    }

    // The short names stand for the left-hand keys and are tried first; anything else goes to the
    // engine's own key names. key() treats Unknown as the sign of a name that neither knows.
    static engine::Key keyOrModifier(std::string_view name) {
        if (name == "Ctrl") return engine::Key::LeftControl;
        if (name == "Shift") return engine::Key::LeftShift;
        if (name == "Alt") return engine::Key::LeftAlt;
        return engine::keyFromName(name);
    }

    CommandStep button(const ScriptCommand& c) {
        engine::Runtime* runtime = host_.runtime;
        // Copied, because a tap's callback runs in later frames, after this call has returned.
        std::string buttonName = c.text(0);
        // Pressed directly, as an on-screen touch control does, whatever keys are bound to it.
        auto feed = [runtime, buttonName](bool down) { runtime->input().queueButton(buttonName, down); };
        const std::string& how = c.text(1);
        if (how == "tap") return tap(feed);
        feed(how == "down");
        return CommandStep::done();
    }

    CommandStep expectFile(const ScriptCommand& c) {
        const std::string& file = c.text(0);
        // With a bare name the path joined below names an entry directly in the data folder, which
        // is all this command reports on.
        if (!isBare(file)) return CommandStep::fail("'" + file + "' is not a bare file name");
        std::error_code ec;
        // The error code keeps a failed lookup from throwing; it then counts as not present. So
        // does a folder of that name, since only regular files match.
        bool present = std::filesystem::is_regular_file(host_.dataFolder / file, ec);
        if (present == (c.text(1) == "yes")) return CommandStep::done();
        return CommandStep::fail(std::string("the data folder ") + (present ? "holds" : "does not hold") + " it");
    }

    // "locate NAME X Y": the middle of the object's rectangle as `click` takes a point, for a
    // driver outside the program (a test's fingers on a touch screen) to press it there.
    CommandStep locate(const ScriptCommand& c) {
        std::string why;
        engine::GameObject* o = ScriptObjects::resolve(rt(), c.object(0), MatchState::ActiveOnly, why);
        if (!o) return CommandStep::fail(why);
        const auto* rect = o->getComponent<engine::RectTransform>();
        // Objects without a RectTransform have no rectangle to take a middle from, so they fail
        // here even when they are visible in the 3D view.
        if (!rect) return CommandStep::fail("it has no place on the screen");
        const engine::Vec2 middle = rect->worldRect().center();
        char where[64];
        // Rectangles count y from the bottom and `click` from the top, hence the subtraction: at a
        // reference height of 720 a middle at y 500 prints as 220. Whole numbers are printed
        // because `click` takes counts.
        std::snprintf(where, sizeof where, " %.0f %.0f", static_cast<double>(middle.x),
                      static_cast<double>(engine::RectTransform::kReferenceHeight - middle.y));
        *host_.out << "locate " << c.object(0).text << where << std::endl;
        return CommandStep::done();
    }

    static bool isBare(const std::string& n) { return ScriptCommands::isBareName(n); }

    CommandStep dump(const ScriptCommand& c) {
        std::ostream& out = *host_.out;
        auto print = [&](engine::GameObject& top) {
            // Counts the steps up to the object the dump began at, so a named object starts at
            // column 0 however deep it sits, and its grandchildren are indented by 4 spaces. The
            // walk stops only at top, so it must be given top or something below it.
            auto depthOf = [&](const engine::GameObject& o) {
                int d = 0;
                for (const engine::GameObject* p = &o; p != &top; p = p->parent()) ++d;
                return d;
            };
            top.visit([&](engine::GameObject& o) {
                out << std::string(static_cast<std::size_t>(depthOf(o)) * 2, ' ') << o.name();
                if (!o.activeInHierarchy()) out << " [inactive]";
                out << ScriptControls::describe(o) << "\n";
                return true;
            });
        };
        // With a name only that object's tree is printed, and an inactive object will do if no
        // active one matches.
        if (const ObjectRef* ref = c.optionalObject(0)) {
            std::string why;
            engine::GameObject* o = ScriptObjects::resolve(rt(), *ref, MatchState::PreferActive, why);
            if (!o) return CommandStep::fail(why);
            print(*o);
        } else {
            // Without a name the tree of each root is printed in turn, each starting at column 0.
            for (std::size_t i = 0; i < rt().rootCount(); ++i) print(rt().root(i));
        }
        // The lines above end in a plain newline, so this one flush sends the whole dump on before
        // the next command runs.
        out.flush();
        return CommandStep::done();
    }

    // Read when a command runs and not copied, so the hooks for capture and layout may be set
    // after install().
    ScriptHost& host_;
};

}  // namespace

// True for text that can name a single entry in a folder: "save.txt" passes, while "../save.txt",
// "a/b", ".." and an empty text do not. A string_view may hold a NUL, where a C path would end
// early, so that is refused too.
bool ScriptCommands::isBareName(std::string_view n) {
    return !n.empty() && n != "." && n != ".." && n.find('/') == std::string_view::npos &&
           n.find('\\') == std::string_view::npos && n.find('\0') == std::string_view::npos;
}

// The host's runtime and out pointers are dereferenced here for the other command groups, so both
// must be set before this call.
void ScriptCommands::install(ScriptRunner& runner, ScriptHost& host) {
    // Each handler holds the shared Builtins, so it lives as long as the runner's table.
    std::make_shared<Builtins>(host)->install(runner);
    PickCommand::install(runner);
    KitCommands::install(runner, *host.runtime, *host.out);
    CaptionCommands::install(runner, *host.runtime);
}


}  // namespace forgeon::app
