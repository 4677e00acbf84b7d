#pragma once
// The game checker as the application hands it to the request panel (shell/GameCheck.h): the
// shipped catalogue, loaded at the first check, and the environments of this program, each
// probed once per run.

#include <string>

#include "engine/core/Result.h"
#include "scenes/check/GameChecker.h"
#include "shell/GameCheck.h"

namespace forgeon::scenes::check {

// A checker over the asset folder's catalogue; fails when the catalogue cannot be read.
engine::Result<GameChecker> checkerWithShippedCatalogue();

// For shell::setGameChecker: the fault lines in the maker's language. Never throws; a catalogue or
// folder that cannot be read is one fault line.
shell::GameChecker applicationGameChecker();

}  // namespace forgeon::scenes::check
