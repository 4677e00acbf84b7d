// Feeds arbitrary bytes to the board's list reader and checks what it promises.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shell/ForumData.h"

using namespace forgeon::shell;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view answer(reinterpret_cast<const char*>(data), size);
  const auto messages = ForumData::parseAnswer(answer);
  for (const auto& m : messages) {
    // No field may carry a separator of the wire format.
    if (m.message.find('#') != std::string_view::npos || m.name.find('\n') != std::string_view::npos) std::abort();
    for (const auto* field : {&m.avatar, &m.emoticon, &m.platform}) {
      if (ForumData::pictureIndex(*field, 6) >= 6) std::abort();
    }
  }
  return 0;
}
