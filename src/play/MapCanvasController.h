#pragma once
// The minimap root: a radar in interface space with the player at its centre. Every active
// marker asks the controller to place it each frame; the arrow (or the whole map) turns with the
// player's heading.

#include "engine/core/ClassWideState.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/RectTransform.h"
#include "play/MinimapParts.h"
#include "play/RadarPlacement.h"

namespace forgeon::play {

class MapMarker;

class MapCanvasController : public engine::Component {
public:
    // ---- authored fields ----
    engine::ObjectHandle playerTransform;  // the object tagged "Player", once found
    float radarDistance = 10;
    bool hideOutOfRadius = true;
    bool useOpacity = true;
    float maxRadarDistance = 10;
    bool rotateMap = false;
    float scale = 1;
    float minimalOpacity = 0.3f;

    // ---- found at start ----
    engine::RectTransform* mapRect = nullptr;
    InnerMap* innerMap = nullptr;
    MapArrow* mapArrow = nullptr;
    MarkerGroup* markerGroup = nullptr;
    float innerMapRadius = 0;

    // The scene's one controller: none (warned) or several (an error) give nullptr.
    static MapCanvasController* Instance();

    void start() override;
    void update() override;
    void checkForPlayer();
    void checkIn(MapMarker& marker);
    float distanceToPlayer(engine::Vec3 position) const;
    RadarSettings radarSettings() const;

    static const engine::OperationTable& operationTable();
    const engine::OperationTable* operations() const override { return &operationTable(); }

private:
    void placeMarker(MapMarker& marker);
    static engine::ClassWide<engine::Handle<MapCanvasController>> _instance;
};

}  // namespace forgeon::play
