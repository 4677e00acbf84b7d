#include "shell/MainMenuTexts.h"

#include <algorithm>

#include "storage/formats/NameFields.h"

namespace forgeon::shell {

namespace MainMenuTexts {

namespace {
constexpr forgeon::ui::Caption kNotWholeNumber{"MessageLevelNumberNotWhole", "ERROR Level Number Must Be A Whole Number"};
constexpr forgeon::ui::Caption kNumberOutOfRange{"MessageLevelNumberRange",
                                                  "ERROR Level Number Must Be From 0 To {0} (No Gaps Between Levels)"};
constexpr forgeon::ui::Caption kLevelOnOtherScene{
    "MessageLevelOnOtherScene", "ERROR Level {0} Already Exists On Scene {1} (Open It From The Levels List)"};
}  // namespace

// A namespace-scope const is normally private to its file; the extern declarations in the included
// header are what make these constants visible to other files.
const char* const kLogoutQuestionEnglish =
    "Logout From Current Name, All Data Will Be Deleted And You Can Not Reuse Same Name.  Do You Confirm ?";

const std::array<Environment, 7>& environments() { return forgeon::storage::kEnvironments; }

// The comparison is exact, including upper and lower case. Callers must test for null before using
// the result.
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
  if (!n) return forgeon::ui::Captions::text(kNotWholeNumber);
  if (*n < 0 || *n > firstFree) return forgeon::ui::Captions::formatted(kNumberOutOfRange, {std::to_string(firstFree)});
  return std::nullopt;
}

std::string levelExistsOnOtherSceneMessage(int level, std::string_view existingCode) {
  return forgeon::ui::Captions::formatted(kLevelOnOtherScene, {std::to_string(level), existingCode});
}

std::string createQuestionEnglish(std::string_view word, std::string_view number, std::string_view code) {
  std::string q = "You Are Creating A New ";
  q.append(word).append(" Game Level Code : ").append(number).append(" On Scene : ").append(code);
  q.append(" Do You Confirm ?");
  return q;
}

// The wording announces that the levels after the named one go too, so it must stay in step with
// what the deletion really removes.
std::string deleteQuestionEnglish(std::string_view level, std::string_view code) {
  std::string q = "You Are Deleting Game Level : ";
  q.append(level).append(" * AND FOLLOWING * Starting Type : ").append(code).append(" Do You Confirm ?");
  return q;
}

}  // namespace MainMenuTexts

}  // namespace forgeon::shell
