#pragma once
// Where spawn-point markers get their labels. The editor knows which groups are
// in use and what number each shows; whoever wires the editor to the window
// sets this. Without a labeler no markers are drawn (play mode shows none).
#include <functional>
#include <optional>
#include <string>

namespace frontend {

struct SpawnMarkerLabel {
    std::string text;  // shown above the marker, e.g. the group's position number
    bool used = true;  // false: drawn dimmed
};

// Called with a SpawnPoint's number (its position) and slot; nullopt hides that marker.
using SpawnMarkerLabeler = std::function<std::optional<SpawnMarkerLabel>(int group, int slot)>;

// Shows every marker with its group number, all in use (a handy default for the editor).
SpawnMarkerLabeler groupNumberLabeler();

}  // namespace frontend
