/*
 * Turns the map or its arrow with the player's heading and positions markers around the player.
 * start gathers the child parts and the map radius and schedules the search for the player; while
 * there is no player, update and checkIn do nothing. A marker passed to checkIn is hidden when
 * inactive, and otherwise placeMarker applies to it what placeOnRadar computes from the current
 * settings.
 */
#include "play/MapCanvasController.h"
#include "engine/core/ClassWideState.h"

#include <exception>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "play/MapMarker.h"

namespace forgeon::play {

engine::ClassWide<engine::Handle<MapCanvasController>> MapCanvasController::_instance;

const engine::OperationTable& MapCanvasController::operationTable() {
    static const auto table = engine::OperationTable::of<MapCanvasController>({
        {"checkForPlayer", &MapCanvasController::checkForPlayer},
    });
    return table;
}

MapCanvasController* MapCanvasController::Instance() {
    // Only a single match is stored. With none or several the handle stays empty, so the next call
    // searches and logs again.
    if (!_instance) {
        auto all = engine::findObjectsOfType<MapCanvasController>();
        if (all.empty())
            spdlog::warn("There is no MapCanvasController in the scene.");
        else if (all.size() > 1)
            spdlog::error("You have more than one MapCanvasController in the scene.");
        else
            _instance = all.front();
    }
    return _instance.get();
}

void MapCanvasController::start() {
    // The player may not exist yet, so the search repeats by operation name, first after 2 seconds
    // and then every second, until checkForPlayer cancels it under the same name.
    invokeRepeating("checkForPlayer", 2.0f, 1.0f);
    mapRect = gameObject().getComponent<engine::RectTransform>();
    innerMap = gameObject().getComponentInChildren<InnerMap>();
    mapArrow = gameObject().getComponentInChildren<MapArrow>();
    markerGroup = gameObject().getComponentInChildren<MarkerGroup>();
    if (!innerMap) spdlog::error("InnerMap component is missing from children");
    if (!mapArrow) spdlog::error("MapArrow component is missing from children");
    if (!markerGroup) spdlog::error("MerkerGroup component is missing. It must be a child of InnerMap");
    innerMapRadius = innerMap ? innerMap->getMapRadius() : 0;
}

void MapCanvasController::checkForPlayer() {
    if (!playerTransform)
        if (engine::GameObject* player = engine::findWithTag("Player")) playerTransform = player;
    if (playerTransform) cancelInvoke("checkForPlayer");
}

void MapCanvasController::update() {
    engine::GameObject* player = playerTransform.get();
    if (!player) return;
    try {
        float yaw = player->worldRotation().eulerAngles().y;
        if (rotateMap) {
            if (mapRect) mapRect->rotation = yaw;
            if (mapArrow) mapArrow->rotate(0);
        } else if (mapArrow) {
            // MapArrow::rotate counts counter-clockwise, hence the minus: a yaw of 90 turns the
            // arrow a quarter clockwise.
            mapArrow->rotate(-yaw);
        }
    } catch (const std::exception& e) {
        spdlog::error("ERROR ON MapCanvasController : {}", e.what());
    }
}

RadarSettings MapCanvasController::radarSettings() const {
    RadarSettings r;
    r.radarDistance = radarDistance;
    r.hideOutOfRadius = hideOutOfRadius;
    r.useOpacity = useOpacity;
    r.maxRadarDistance = maxRadarDistance;
    r.scale = scale;
    r.minimalOpacity = minimalOpacity;
    return r;
}

float MapCanvasController::distanceToPlayer(engine::Vec3 position) const {
    engine::GameObject* player = playerTransform.get();
    // The play:: qualifier is needed because this method's own name hides the free function.
    return player ? play::distanceToPlayer(player->worldPosition(), position) : 0;
}

void MapCanvasController::checkIn(MapMarker& marker) {
    if (!playerTransform) return;
    if (!marker.isActive) {
        if (marker.isVisible()) marker.hide();
        return;
    }
    placeMarker(marker);
}

// Dereferences playerTransform without a check; checkIn, the one caller, has already returned when
// it is empty.
void MapCanvasController::placeMarker(MapMarker& marker) {
    RadarPlacement p = placeOnRadar(radarSettings(), playerTransform->worldPosition(), marker.getPosition(),
                                    innerMapRadius, marker.markerSize);
    if (!p.visible) {
        if (marker.isVisible()) marker.hide();
        return;
    }
    // isVisible is more than a query: for a marker without an image it schedules resetMarker and
    // answers false, so show is called on that marker too.
    if (!marker.isVisible()) marker.show();
    marker.setLocalPos(p.localPosition);
    marker.setOpacity(p.opacity);
}

}  // namespace forgeon::play
