#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/Environment.h"
#include "ui/Captions.h"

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

// Why a new level number is refused, in the chosen language, or nothing when it is acceptable: it
// must be a whole number from 0 up to the first free number, so that the levels stay numbered
// without a gap.
std::optional<std::string> newLevelNumberProblem(std::string_view text, int firstFree);

// A level number that already holds a level of another scene type, in the chosen language.
std::string levelExistsOnOtherSceneMessage(int level, std::string_view existingCode);

// The English questions; other languages compose theirs from the catalogue's fragments.
std::string createQuestionEnglish(std::string_view word, std::string_view number, std::string_view code);
std::string deleteQuestionEnglish(std::string_view level, std::string_view code);
extern const char* const kLogoutQuestionEnglish;
// Ends the logout and deletion questions: both back the data folder up before deleting.
inline constexpr forgeon::ui::Caption kBackupNote{
    "MessageBackupNote", " A Backup Of The Game Is Made First (forgeon restore BACKUP brings it back)."};
// Shown instead of deleting when that backup could not be made.
inline constexpr forgeon::ui::Caption kBackupFailed{"MessageBackupFailed",
                                                     "No Backup Of The Game Could Be Made, So Nothing Was Deleted."};
// The level list's status line when some level files could not be read: {0} is their number.
inline constexpr forgeon::ui::Caption kDamagedLevelFiles{"MessageDamagedLevelFiles", "Damaged Level Files : {0}"};
// Play from the level list while the saved game is missing or older than a level.
inline constexpr forgeon::ui::Caption kSaveBeforePlay{
    "MessageSaveBeforePlay",
    "Save The Game First: Play Uses The Saved Game, And A Level Changed Since The Last Save Would Play Its Old Version."};
// The titles of the menu's questions and notices.
inline constexpr forgeon::ui::Caption kConfirmTitle{"DialogConfirmRequestTitle", "Confirm Request"};
inline constexpr forgeon::ui::Caption kInfoTitle{"DialogInfoTitle", "Info"};

}  // namespace MainMenuTexts

}  // namespace forgeon::shell
