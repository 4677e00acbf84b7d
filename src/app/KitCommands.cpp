/*
 * Registers script commands that look up scene objects by reference and then aim at, count or
 * measure them. Candidates come from activeMatches, isLiving filters them and centreOf gives the
 * point to aim at; nearestLiving joins the three for `look` and `bearing`. Handlers that need the
 * player find it anew each time they run and fail when there is none. The handlers keep the
 * address of the runtime, and `bearing` that of the output stream, so both must outlive the
 * runner's command table.
 */
#include "app/KitCommands.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <ostream>

#include "app/ScriptObjects.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "kit/CharacterDamage.h"
#include "kit/FpsPlayer.h"

namespace forgeon::app {
namespace {

using Kind = ArgKind;

// Active objects matching the reference (its ordinal ignored: every match counts).
std::vector<engine::GameObject*> activeMatches(const engine::Runtime& rt, const ObjectRef& ref) {
    std::vector<engine::GameObject*> out;
    for (engine::GameObject* o : ScriptObjects::allMatches(rt, ref))
        if (o->activeInHierarchy() && !o->isDestroyed()) out.push_back(o);
    return out;
}

// Compares in the signed type of the script's argument, so no sign conversion can upset the test.
// With 2 found and 3 wanted the message reads "found 2 active".
CommandStep expectNumber(const char* what, std::size_t found, std::int64_t want) {
    if (static_cast<std::int64_t>(found) == want) return CommandStep::done();
    return CommandStep::fail(std::string("found ") + std::to_string(found) + " " + what);
}

// Presses a mouse button: down, up, or a tap (down for a frame, then up for a frame).
CommandStep mouse(engine::Runtime& rt, const ScriptCommand& c) {
    // The argument shape in install() lists only left and right, so whatever is not left is the
    // right button, number 1.
    const int button = c.text(0) == "left" ? 0 : 1;
    auto feed = [&rt, button](bool down) { rt.input().queuePointerButton(button, down); };
    const std::string& how = c.text(1);
    if (how != "tap") {
        feed(how == "down");
        return CommandStep::done();
    }
    feed(true);
    // Kept behind a shared_ptr so that copies of the callback count the same frames.
    auto framesSeen = std::make_shared<int>(0);
    return CommandStep::frames([feed, framesSeen](double) {
        // The first call releases the button after a frame with it down; the second ends the step,
        // so the release gets a frame of its own.
        if (++*framesSeen == 1) {
            feed(false);
            return false;
        }
        return true;
    });
}

engine::GameObject* nearestLiving(const engine::Runtime& rt, const ObjectRef& ref, engine::Vec3 from) {
    engine::GameObject* best = nullptr;
    // Infinity lets the first living match win at whatever distance. The strict comparison below
    // keeps the earlier match on a tie.
    float bestDistance = std::numeric_limits<float>::infinity();
    for (engine::GameObject* o : activeMatches(rt, ref)) {
        if (!KitCommands::isLiving(*o)) continue;
        const float d = engine::Vec3::distance(KitCommands::centreOf(*o), from);
        if (d < bestDistance) {
            bestDistance = d;
            best = o;
        }
    }
    return best;
}

float degrees(float radians) { return radians * 57.2957795f; }

// "bearing NAME RIGHT UP METRES": how far the view must turn right and up, in degrees, to face
// the object, and how far away it is along the ground (as `expect near` measures); "bearing NAME
// none" when there is nothing living to face.
std::string bearingLine(const kit::FpsPlayer& player, const std::string& name, const engine::GameObject* target) {
    if (!target) return "bearing " + name + " none";
    const engine::Vec3 aim = player.aimDirection(), to = KitCommands::centreOf(*target) - player.eyePosition();
    // Headings about the vertical, with +x (the view's right at heading 0) a quarter turn from +z.
    auto heading = [](engine::Vec3 v) { return std::atan2(v.x, v.z); };
    auto elevation = [](engine::Vec3 v) { return std::atan2(v.y, std::sqrt(v.x * v.x + v.z * v.z)); };
    float right = degrees(heading(to) - heading(aim));
    // Each heading lies between -180 and 180, so the difference can go past a half turn; one
    // correction brings back the short way round. Facing -170 with the target at 170 gives 340,
    // which becomes -20, a turn to the left.
    if (right > 180) right -= 360;
    if (right < -180) right += 360;
    const float up = degrees(elevation(to) - elevation(aim));
    char text[96];
    std::snprintf(text, sizeof text, " %.1f %.1f %.2f", static_cast<double>(right), static_cast<double>(up),
                  static_cast<double>(std::sqrt(to.x * to.x + to.z * to.z)));
    return "bearing " + name + text;
}

}  // namespace

// A damage component decides alone when there is one. FpsPlayer::of is asked only for objects
// tagged Player or carrying the player component, and when it finds no player the object counts as
// living.
bool KitCommands::isLiving(const engine::GameObject& o) {
    if (auto* d = o.getComponent<kit::CharacterDamage>()) return d->isAlive();
    if (o.compareTag("Player") || o.getComponent<kit::FpsPlayer>())
        if (kit::FpsPlayer* p = kit::FpsPlayer::of(o)) return !p->isDead();
    return true;
}

engine::Vec3 KitCommands::centreOf(const engine::GameObject& o) {
    if (auto* c = o.getComponent<engine::Collider>()) {
        switch (c->shape) {
            case engine::ColliderShape::Box:
            case engine::ColliderShape::Sphere:
            case engine::ColliderShape::Capsule:
                // The collider's centre is in the object's own space, so it is scaled, then
                // rotated, then moved. A centre of (0, 1, 0) on an unrotated object at (5, 0, 0)
                // with scale 2 lands at (5, 2, 0). Other shapes use the plain position.
                return o.worldPosition() + o.worldRotation() * engine::Vec3::scale(o.worldScale(), c->center);
            default: break;
        }
    }
    return o.worldPosition();
}

void KitCommands::install(ScriptRunner& r, engine::Runtime& rt, std::ostream& out) {
    engine::Runtime* runtime = &rt;
    const ArgShape name{Kind::Name, {}, "NAME"};

    r.addCommand({"look", {name}}, [runtime](const ScriptCommand& c) {
        kit::FpsPlayer* player = kit::FpsPlayer::find();
        if (!player) return CommandStep::fail("there is no player in the scene");
        engine::GameObject* best = nearestLiving(*runtime, c.object(0), player->eyePosition());
        // Having nothing to look at passes with the view unchanged, while a missing player fails
        // the command.
        if (!best) {
            spdlog::info("look: no living object named {}; the view stays", c.object(0).text);
            return CommandStep::done();
        }
        player->lookAt(centreOf(*best));
        return CommandStep::done();
    });

    r.addCommand({"bearing", {name}}, [runtime, &out](const ScriptCommand& c) {
        kit::FpsPlayer* player = kit::FpsPlayer::find();
        if (!player) return CommandStep::fail("there is no player in the scene");
        // Ended with endl, whose flush lets a program reading the output through a pipe have the
        // line at once.
        out << bearingLine(*player, c.object(0).text, nearestLiving(*runtime, c.object(0), player->eyePosition()))
            << std::endl;
        return CommandStep::done();
    });

    r.addCommand({"mouse", {{Kind::Choice, {"left", "right"}, ""}, {Kind::Choice, {"down", "up", "tap"}, ""}}},
                 [runtime](const ScriptCommand& c) { return mouse(*runtime, c); });

    r.addCommand({"expect count", {name, {Kind::Count, {}, "N"}}}, [runtime](const ScriptCommand& c) {
        return expectNumber("active", activeMatches(*runtime, c.object(0)).size(), c.count(1));
    });

    r.addCommand({"expect alive", {name, {Kind::Count, {}, "N"}}}, [runtime](const ScriptCommand& c) {
        std::size_t living = 0;
        for (engine::GameObject* o : activeMatches(*runtime, c.object(0)))
            if (isLiving(*o)) ++living;
        return expectNumber("living", living, c.count(1));
    });

    // The distance is declared with the Seconds kind and read back through seconds(), but the
    // number stands for metres here.
    r.addCommand({"expect near", {name, {Kind::Seconds, {}, "METRES"}}}, [runtime](const ScriptCommand& c) {
        kit::FpsPlayer* player = kit::FpsPlayer::find();
        if (!player) return CommandStep::fail("there is no player in the scene");
        std::string why;
        engine::GameObject* o = ScriptObjects::resolve(*runtime, c.object(0), MatchState::ActiveOnly, why);
        if (!o) return CommandStep::fail(why);
        engine::Vec3 d = o->worldPosition() - player->body().worldPosition();
        // Height is dropped, so a player straight above or below the object is 0 m away.
        d.y = 0;
        const float distance = d.length();
        if (distance <= c.seconds(1)) return CommandStep::done();
        char text[64];
        std::snprintf(text, sizeof text, "the player is %.2f m away", static_cast<double>(distance));
        return CommandStep::fail(text);
    });
}

}  // namespace forgeon::app
