/*
 * Creates the hurt glow, hurt arc, hit marker and crosshair ticks once, then sets their look again
 * each frame from what the player and its weapon report. No timers are kept here: fades come from
 * the current time minus the player's last hurt or hit mark time. build must run first, since it
 * stores the handles that lateUpdate works through. The ticks are found again by name, so their
 * names and order tie build to openCrossHair.
 */
#include "kit/CombatFeedback.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/image/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "kit/FpsPlayer.h"
#include "kit/Weapon.h"
#include "kit/WeaponList.h"

namespace kit {

namespace ui = engine::ui;
using engine::Color;
using engine::Vec2;

namespace {

// Alpha from 0 in the middle to 1 at the rim, ramping over the outer `band` of each half.
std::shared_ptr<engine::Image> edgeGlow() {
    constexpr int kW = 64, kH = 36;
    auto image = std::make_shared<engine::Image>(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Pixel centres are mapped to -1..1 and folded to a distance from the middle, so both
            // halves come out alike.
            const float dx = std::fabs((static_cast<float>(x) + 0.5f) / kW * 2 - 1);
            const float dy = std::fabs((static_cast<float>(y) + 0.5f) / kH * 2 - 1);
            // The larger of the two distances makes a rectangular frame that follows the screen's
            // edge rather than an ellipse.
            const float rim = std::max(dx, dy);
            const float a = std::clamp((rim - 0.6f) / 0.4f, 0.0f, 1.0f);
            // Squaring softens the inner end of the ramp: a rim of 0.8 gives a = 0.5 and so an
            // alpha of 0.25.
            image->setPixel(x, y, Color{1, 1, 1, a * a});
        }
    return image;
}

// A band solid at its outer (upper) edge, fading inwards and towards both ends.
std::shared_ptr<engine::Image> edgeArc() {
    constexpr int kW = 64, kH = 16;
    auto image = std::make_shared<engine::Image>(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const float across = std::fabs((static_cast<float>(x) + 0.5f) / kW * 2 - 1);
            const float outward = 1 - (static_cast<float>(y) + 0.5f) / kH;  // image rows run downwards
            // The parabola is 1 in the middle and falls to 0 at both ends; halfway out, at across
            // = 0.5, it is still 0.75.
            const float a = (1 - across * across) * outward;
            image->setPixel(x, y, Color{1, 1, 1, std::clamp(a, 0.0f, 1.0f)});
        }
    return image;
}

engine::RectTransform* rectOf(const engine::ObjectHandle& h) {
    engine::GameObject* o = h.get();
    return o ? o->getComponent<engine::RectTransform>() : nullptr;
}

// Hides the object altogether at an alpha near 0, and calls setActive only when that state
// changes. The alpha replaces that of the images found below the object too, which is how a bare
// panel fades its children.
void setAlpha(engine::GameObject* o, float alpha) {
    if (!o) return;
    if (o->activeSelf() != (alpha > 0.001f)) o->setActive(alpha > 0.001f);
    for (auto* image : o->getComponentsInChildren<engine::UiImage>()) image->color.a = alpha;
}

}  // namespace

CombatFeedback& CombatFeedback::build(engine::GameObject& canvas, engine::GameObject& cross) {
    auto& feedback = canvas.addComponent<CombatFeedback>();
    // The two pictures are drawn on the first call and shared by any later build.
    static const auto glow = edgeGlow();
    static const auto arc = edgeArc();

    auto& flash = ui::image(canvas, "ImageHurtFlash", ui::Place::fill(), glow, Color{0.85f, 0, 0, 0});
    flash.raycastTarget = false;
    flash.gameObject().setActive(false);
    feedback.hurtFlash = flash.gameObject().handle();

    // A tiny panel at the centre acts as a pivot: the arc hangs 250 units above it, so turning the
    // panel swings the arc round the screen.
    engine::GameObject& direction = ui::panel(canvas, "HurtDirection", ui::Place::center(0, 0, 1, 1));
    auto& edge = ui::image(direction, "ImageHurtEdge", ui::Place::center(0, 250, 420, 44), arc, Color{1, 0.05f, 0, 0});
    edge.raycastTarget = false;
    direction.setActive(false);
    feedback.hurtDirection = direction.handle();

    engine::GameObject& marker = ui::panel(canvas, "ImageHitMarker", ui::Place::center(0, 0, 1, 1));
    for (int i = 0; i < 4; ++i) {
        // Angles run clockwise from straight up: 45, 135, 225 and 315. The first bar lands at
        // about (11.3, 11.3), and the negated rotation points its long side away from the centre.
        const float angle = 45.0f + 90.0f * static_cast<float>(i);
        const float r = 16;
        const float rad = angle * engine::kDegToRad;
        auto& bar = ui::image(marker, "Bar", ui::Place::center(r * std::sin(rad), r * std::cos(rad), 3, 11), nullptr,
                              Color::white());
        bar.raycastTarget = false;
        bar.gameObject().getComponent<engine::RectTransform>()->rotation = -angle;
    }
    marker.setActive(false);
    feedback.hitMarker = marker.handle();

    // The crosshair: four ticks, each a white bar in a dark outline, readable on sky and on sand.
    for (int i = 0; i < 4; ++i) {
        // Even ticks are the upright ones above and below, odd ones lie left and right. This must
        // match the order of kSides in openCrossHair, which also sets their positions; here they
        // all start at the centre.
        const bool upright = i % 2 == 0;
        const Vec2 size = upright ? Vec2{2, 10} : Vec2{10, 2};
        auto& outline = ui::image(cross, "Tick" + std::to_string(i), ui::Place::center(0, 0, size.x + 2, size.y + 2),
                                  nullptr, Color{0, 0, 0, 0.6f});
        outline.raycastTarget = false;
        auto& bar = ui::image(outline.gameObject(), "Bar", ui::Place::center(0, 0, size.x, size.y), nullptr,
                              Color::white());
        bar.raycastTarget = false;
    }
    feedback.crossHair = cross.handle();
    return feedback;
}

void CombatFeedback::lateUpdate() {
    FpsPlayer* player = FpsPlayer::find();
    const double now = engine::Time::timeAsDouble();
    if (!player) {
        setAlpha(hurtFlash.get(), 0);
        setAlpha(hurtDirection.get(), 0);
        setAlpha(hitMarker.get(), 0);
        return;
    }
    showHurt(*player, now);
    showHitMarker(*player, now);
    openCrossHair(*player);
}

void CombatFeedback::showHurt(const FpsPlayer& player, double now) {
    // A negative time means no hit yet; the huge stand-off then brings the fade to 0.
    const double since = player.lastHurtTime() < 0 ? 1e9 : now - player.lastHurtTime();
    // Halfway through, 0.4 s after a hit, fade is 0.5 and the glow's alpha 0.275.
    const float fade = std::clamp(1.0f - static_cast<float>(since) / kHurtSeconds, 0.0f, 1.0f);
    setAlpha(hurtFlash.get(), 0.55f * fade);
    // Without a source there is no side to point to, so the glow shows alone.
    if (!player.lastHurtHasSource() || player.isDead()) {
        setAlpha(hurtDirection.get(), 0);
        return;
    }
    setAlpha(hurtDirection.get(), fade);
    if (fade <= 0) return;
    // Where the hit came from, clockwise from straight ahead; the arc turns the other way on the
    // screen, whose rotations run counter-clockwise.
    const engine::Vec3 to = player.lastHurtFrom() - player.body().worldPosition();
    const float bearing = std::atan2(to.x, to.z) * engine::kRadToDeg;
    // Wrapped to the short way round: a bearing of -170 with a yaw of 170 gives -340, which
    // becomes 20, slightly to the right of behind the old heading's wrap and not almost a full
    // turn.
    const float relative = std::remainder(bearing - player.yaw(), 360.0f);
    if (auto* rect = rectOf(hurtDirection)) rect->rotation = -relative;
}

void CombatFeedback::showHitMarker(const FpsPlayer& player, double now) {
    const bool on = player.lastHitMarkTime() >= 0 && now - player.lastHitMarkTime() < kHitMarkSeconds;
    setAlpha(hitMarker.get(), on ? 1.0f : 0.0f);
}

void CombatFeedback::openCrossHair(const FpsPlayer& player) {
    engine::GameObject* cross = crossHair.get();
    if (!cross) return;
    const Weapon* weapon = player.weapons() ? player.weapons()->current() : nullptr;
    // The extra 5 is half a tick's length, so at rest the bar's inner end sits kTickGap from the
    // centre. The tick's middle is at 10 units at rest and at 28 with a bloom of 1.
    const float gap = kTickGap + 5 + kTickOpening * (weapon ? weapon->bloom() : 0.0f);
    static const Vec2 kSides[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    for (int i = 0; i < 4; ++i)
        if (engine::GameObject* tick = cross->find("Tick" + std::to_string(i)))
            if (auto* rect = tick->getComponent<engine::RectTransform>()) rect->anchoredPosition = kSides[i] * gap;
}

}  // namespace kit
