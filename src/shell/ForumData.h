#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace forgeon::shell {

// One message of the board, every field as the service carries it (text).
struct ForumData {
  std::string name;
  std::string country;
  std::string avatar;
  std::string message;
  std::string eMail;
  std::string platform;
  std::string emoticon;

  // Reads the board's list answer: one message per line longer than 10 characters,
  // fields joined by "#" as name, country, e-mail, avatar, platform, emoticon, message.
  // Shorter lines and lines with fewer than seven fields are skipped; text after a
  // further "#" is dropped.
  static std::vector<ForumData> parseAnswer(std::string_view answer);
  // The last `limit` messages of the answer (the service lists the oldest first), in its order.
  static std::vector<ForumData> parseLatest(std::string_view answer, std::size_t limit);

  // Index of a picture list for a decimal field value. Anything that is not a plain
  // decimal number inside [0, listSize) shows the first picture.
  static std::size_t pictureIndex(std::string_view value, std::size_t listSize);
};

}  // namespace forgeon::shell
