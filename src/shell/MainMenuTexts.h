#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/Environment.h"

namespace forgeon::shell {

// The main menu's name rules and English texts, kept apart from the scene so they can be checked
// on their own.
namespace MainMenuTexts {

// The names of one environment (storage/Environment.h holds the table).
using Environment = forgeon::storage::EnvironmentNames;

// The seven environments in their authored order.
const std::array<Environment, 7>& environments();
const Environment* environmentByCode(std::string_view code);
const Environment* environmentByTile(std::string_view tileName);

// Why a new level number is refused, or nothing when it is acceptable: it must be a whole number
// from 0 up to the first free number, so that the levels stay numbered without a gap.
std::optional<std::string> newLevelNumberProblem(std::string_view text, int firstFree);

// A level number that already holds a level of another scene type.
std::string levelExistsOnOtherSceneMessage(int level, std::string_view existingCode);

std::string createQuestionEnglish(std::string_view word, std::string_view number, std::string_view code);
std::string deleteQuestionEnglish(std::string_view level, std::string_view code);
extern const char* const kLogoutQuestionEnglish;
// Ends the logout and deletion questions: both back the data folder up before deleting.
extern const char* const kBackupNote;
// Shown instead of deleting when that backup could not be made.
extern const char* const kBackupFailed;
// The level list's status line when some level files could not be read, followed by their number.
extern const char* const kDamagedLevelFiles;
// Play from the level list while the saved game is missing or older than a level.
extern const char* const kSaveBeforePlay;

}  // namespace MainMenuTexts

}  // namespace forgeon::shell
