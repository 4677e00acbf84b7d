/*
 * Keeps one picture on the minimap for the object it sits on. After the pause createImage builds
 * the picture and sets isActive, which lets update check in with the controller each frame; the
 * controller answers through show, hide, setLocalPos and setOpacity. If the picture disappears,
 * isVisible starts a repeating resetMarker that builds a new one. The picture is a separate object
 * held by handle, so each use tests that it still exists.
 */
#include "play/MapMarker.h"

#include <exception>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "play/MapCanvasController.h"

namespace forgeon::play {

namespace {

constexpr float kStartPause = 5.0f;

void logMapError(const std::exception& e) { spdlog::error("ERROR ON MapCanvasController : {}", e.what()); }

}  // namespace

const engine::OperationTable& MapMarker::operationTable() {
    static const auto table = engine::OperationTable::of<MapMarker>({
        {"resetMarker", &MapMarker::resetMarker},
    });
    return table;
}

void MapMarker::awake() {
    if (disableAtStart) setEnabled(false);
}

void MapMarker::start() {
    // The design-time aid is visible only while the scene is authored.
    if (engine::GameObject* aid = gameObject().find("Canvas/ImageDesigne")) aid->setActive(false);
    // The field starts as true, so it is cleared here to keep update idle until createImage has
    // succeeded.
    isActive = false;
    startCoroutine(startAfterPause());
}

engine::Task MapMarker::startAfterPause() {
    co_await engine::waitSeconds(kStartPause);
    if (!markerSprite) spdlog::error(" Please, specify the marker sprite.");
    MapCanvasController* controller = nullptr;
    try {
        controller = MapCanvasController::Instance();
    } catch (const std::exception& e) {
        logMapError(e);
    }
    // A missing sprite is only logged, but without a controller or marker group the whole owning
    // object is destroyed, not just this component.
    if (!createImage(controller)) runtime().destroy(gameObject());
}

bool MapMarker::createImage(MapCanvasController* controller) {
    if (!controller || !controller->markerGroup) return false;
    engine::GameObject& object = runtime().createObject("Marker", &controller->markerGroup->gameObject());
    auto& rect = object.addComponent<engine::RectTransform>();
    rect.anchoredPosition = {0, 0};
    rect.sizeDelta = {markerSize, markerSize};
    auto& image = object.addComponent<engine::UiImage>();
    image.picture = markerSprite;
    image.raycastTarget = false;
    // Created switched off, so the picture does not flash at the anchor point before the
    // controller first places it.
    object.setActive(false);
    markerImage = &image;
    isActive = true;
    return true;
}

void MapMarker::update() {
    if (!isActive) return;
    try {
        MapCanvasController* controller = MapCanvasController::Instance();
        if (!controller) return;
        controller->checkIn(*this);
        // Marker pictures stay upright when the map turns.
        if (auto* image = markerImage.get())
            if (auto* rect = image->gameObject().getComponent<engine::RectTransform>()) rect->rotation = 0;
    } catch (const std::exception& e) {
        logMapError(e);
    }
}

// The picture hangs under the marker group rather than under this object, so it would outlive the
// marker if it were not destroyed here.
void MapMarker::onDestroy() {
    try {
        if (auto* image = markerImage.get()) runtime().destroy(image->gameObject());
    } catch (const std::exception& e) {
        logMapError(e);
    }
}

// Switches the picture's object, not this one, so update keeps running and can bring a hidden
// marker back.
void MapMarker::show() {
    if (auto* image = markerImage.get()) image->gameObject().setActive(true);
}

void MapMarker::hide() {
    if (auto* image = markerImage.get()) image->gameObject().setActive(false);
}

// Asked every frame by the controller while the marker is active; the isInvoking test stops those
// calls from piling up repetitions.
bool MapMarker::isVisible() {
    auto* image = markerImage.get();
    if (!image) {
        if (!isInvoking("resetMarker")) invokeRepeating("resetMarker", 1.0f, 1.0f);
        return false;
    }
    return image->gameObject().activeSelf();
}

engine::Vec3 MapMarker::getPosition() const { return gameObject().worldPosition(); }

void MapMarker::setLocalPos(engine::Vec2 position) {
    if (auto* image = markerImage.get())
        if (auto* rect = image->gameObject().getComponent<engine::RectTransform>()) rect->anchoredPosition = position;
}

// Replaces the whole tint with white, so any other colour set on the picture is lost.
void MapMarker::setOpacity(float opacity) {
    if (auto* image = markerImage.get()) image->color = engine::Color{1, 1, 1, opacity};
}

// A failed createImage leaves the repetition running, so the next try follows a second later.
void MapMarker::resetMarker() {
    MapCanvasController* controller = MapCanvasController::Instance();
    if (!controller) return;
    if (markerImage || createImage(controller)) cancelInvoke("resetMarker");
}

}  // namespace forgeon::play
