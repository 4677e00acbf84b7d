#include "shell/MainMenuTexts.h"

#include <algorithm>

#include "storage/formats/NameFields.h"

namespace forgeon::shell {

namespace MainMenuTexts {

const char* const kLogoutQuestionEnglish =
    "Logout From Current Name, All Data Will Be Deleted And You Can Not Reuse Same Name.  Do You Confirm ?";

const char* const kBackupNote = " A Backup Of The Game Is Made First (forgeon restore BACKUP brings it back).";
const char* const kBackupFailed = "No Backup Of The Game Could Be Made, So Nothing Was Deleted.";
const char* const kDamagedLevelFiles = "Damaged Level Files : ";
const char* const kSaveBeforePlay =
    "Save The Game First: Play Uses The Saved Game, And A Level Changed Since The Last Save Would Play Its Old Version.";

const std::array<Environment, 7>& environments() { return forgeon::storage::kEnvironments; }

const Environment* environmentByCode(std::string_view code) {
  const auto& l = environments();
  const auto it = std::find_if(l.begin(), l.end(), [&](const Environment& e) { return e.code == code; });
  return it == l.end() ? nullptr : &*it;
}

const Environment* environmentByTile(std::string_view tileName) {
  const auto& l = environments();
  const auto it = std::find_if(l.begin(), l.end(), [&](const Environment& e) { return e.tileName == tileName; });
  return it == l.end() ? nullptr : &*it;
}

std::optional<std::string> newLevelNumberProblem(std::string_view text, int firstFree) {
  const auto n = forgeon::storage::NameFields::wholeNumber(text);
  if (!n) return std::string("ERROR Level Number Must Be A Whole Number");
  if (*n < 0 || *n > firstFree) {
    return "ERROR Level Number Must Be From 0 To " + std::to_string(firstFree) + " (No Gaps Between Levels)";
  }
  return std::nullopt;
}

std::string levelExistsOnOtherSceneMessage(int level, std::string_view existingCode) {
  std::string m = "ERROR Level " + std::to_string(level);
  m.append(" Already Exists On Scene ").append(existingCode).append(" (Open It From The Levels List)");
  return m;
}

std::string createQuestionEnglish(std::string_view word, std::string_view number, std::string_view code) {
  std::string q = "You Are Creating A New ";
  q.append(word).append(" Game Level Code : ").append(number).append(" On Scene : ").append(code);
  q.append(" Do You Confirm ?");
  return q;
}

std::string deleteQuestionEnglish(std::string_view level, std::string_view code) {
  std::string q = "You Are Deleting Game Level : ";
  q.append(level).append(" * AND FOLLOWING * Starting Type : ").append(code).append(" Do You Confirm ?");
  return q;
}

}  // namespace MainMenuTexts

}  // namespace forgeon::shell
