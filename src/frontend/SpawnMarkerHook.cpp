/*
 * Supplies a labeler that captions a marker with its group number.
 */
#include "frontend/SpawnMarkerHook.h"

namespace frontend {

SpawnMarkerLabeler groupNumberLabeler() {
    return [](int group, int) { return std::optional<SpawnMarkerLabel>(SpawnMarkerLabel{std::to_string(group), true}); };
}

}  // namespace frontend
