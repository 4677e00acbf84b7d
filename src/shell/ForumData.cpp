#include "shell/ForumData.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace forgeon::shell {

namespace {

constexpr std::size_t kMinLineLength = 10;  // lines of this length or shorter carry no message
constexpr std::size_t kFieldCount = 7;

// Length as the board's service counts it: in 16-bit text units of the UTF-8 text.
std::size_t textUnits(std::string_view s) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if ((c & 0xC0) == 0x80) continue;  // continuation byte
    units += (c >= 0xF0) ? 2 : 1;      // four-byte sequences are a surrogate pair
  }
  return units;
}

std::vector<std::string_view> splitAll(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (true) {
    const auto pos = s.find(sep, start);
    if (pos == std::string_view::npos) {
      out.push_back(s.substr(start));
      return out;
    }
    out.push_back(s.substr(start, pos - start));
    start = pos + 1;
  }
}

}  // namespace

namespace {

// One message from one line, or nothing when the line carries none.
std::optional<ForumData> parseLine(std::string_view line) {
  if (textUnits(line) <= kMinLineLength) return std::nullopt;
  const auto f = splitAll(line, '#');
  if (f.size() < kFieldCount) return std::nullopt;
  ForumData d;
  d.name = f[0];
  d.country = f[1];
  d.eMail = f[2];
  d.avatar = f[3];
  d.platform = f[4];
  d.emoticon = f[5];
  d.message = f[6];
  return d;
}

}  // namespace

std::vector<ForumData> ForumData::parseAnswer(std::string_view answer) {
  std::vector<ForumData> messages;
  for (const auto line : splitAll(answer, '\n')) {
    if (auto d = parseLine(line)) messages.push_back(std::move(*d));
  }
  return messages;
}

std::vector<ForumData> ForumData::parseLatest(std::string_view answer, std::size_t limit) {
  // Walks the lines from the end, so a huge answer costs no more than the messages kept.
  std::vector<ForumData> latest;
  std::size_t end = answer.size();
  while (latest.size() < limit) {
    const auto nl = end == 0 ? std::string_view::npos : answer.rfind('\n', end - 1);
    const std::size_t start = nl == std::string_view::npos ? 0 : nl + 1;
    if (auto d = parseLine(answer.substr(start, end - start))) latest.push_back(std::move(*d));
    if (nl == std::string_view::npos) break;
    end = nl;
  }
  std::reverse(latest.begin(), latest.end());
  return latest;
}

std::size_t ForumData::pictureIndex(std::string_view value, std::size_t listSize) {
  long long n = 0;
  const auto* first = value.data();
  const auto* last = value.data() + value.size();
  const auto [end, ec] = std::from_chars(first, last, n);
  if (value.empty() || ec != std::errc{} || end != last || n < 0) return 0;
  if (static_cast<unsigned long long>(n) >= listSize) return 0;
  return static_cast<std::size_t>(n);
}

}  // namespace forgeon::shell
