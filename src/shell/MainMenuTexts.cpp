#include "shell/MainMenuTexts.h"

#include <algorithm>
#include <charconv>

namespace MainMenuTexts {

const char* const kLogoutQuestionEnglish =
    "Logout From Current Name, All Data Will Be Deleted And You Can Not Reuse Same Name.  Do You Confirm ?";

const std::vector<Environment>& environments() {
  static const std::vector<Environment> list = {
      {"DESERT", "DesertScene", "MapButtonItemSinglePlayerDesert", "Desert"},
      {"FOREST", "ForestScene", "MapButtonItemSinglePlayerForest", "Forest"},
      {"CAVE", "CaveScene", "MapButtonItemSinglePlayerCave", "Cave"},
      {"VILLAGE", "VillageScene", "MapButtonItemSinglePlayerVillage", "Village"},
      {"MOUNTAIN", "MountainScene", "MapButtonItemSinglePlayerMountain", "Mountain"},
      {"SWAMP", "SwampScene", "MapButtonItemSinglePlayerSwamp", "Swamp"},
      {"VOLCANO", "VolcanoScene", "MapButtonItemSinglePlayerVolcano", "Volcano"},
  };
  return list;
}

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

LevelButton splitLevelButton(std::string_view name) {
  std::vector<std::string> f;
  std::size_t start = 0;
  while (true) {
    const auto pos = name.find('_', start);
    f.emplace_back(name.substr(start, pos == std::string_view::npos ? std::string_view::npos : pos - start));
    if (pos == std::string_view::npos) break;
    start = pos + 1;
  }
  f.resize(std::max<std::size_t>(f.size(), 4));
  return {f[0], f[1], f[2], f[3]};
}

std::string levelButtonName(std::string_view kind, std::string_view code, std::string_view level,
                            std::string_view game) {
  std::string n;
  n.append(kind).append("_").append(code).append("_").append(level).append("_").append(game);
  return n;
}

std::optional<int> parseWholeNumber(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<std::string> newLevelNumberProblem(std::string_view text, int firstFree) {
  const auto n = parseWholeNumber(text);
  if (!n) return std::string("ERROR Level Number Must Be A Whole Number");
  if (*n < 0 || *n > firstFree) {
    return "ERROR Level Number Must Be From 0 To " + std::to_string(firstFree) + " (No Gaps Between Levels)";
  }
  return std::nullopt;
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
