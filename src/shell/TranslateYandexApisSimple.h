#pragma once

#include <string>
#include <string_view>

namespace forgeon::shell {

// Web translation of a one-off message through the translation service's XML interface.
// Blocks the calling thread until the service answers or the transport gives up.
class TranslateYandexApisSimple {
 public:
  // Where to ask: scheme, host and port (the interface path is added) and the service key.
  struct Endpoint {
    std::string baseUrl;
    std::string key;
    long timeoutSeconds = 30;  // a stalled service must not freeze the interface for good
  };

  // Translates `text` from language `from` into `to` with the installation's settings.
  // Returns the translation or "FAIL : " and the reason.
  static std::string translate(std::string_view text, std::string_view from, std::string_view to);

  // The same against an explicit endpoint.
  static std::string translate(std::string_view text, std::string_view from, std::string_view to,
                               const Endpoint& endpoint);

  // The query part (without "?") in the service's order: key, text, lang, format, options.
  static std::string buildQuery(std::string_view key, std::string_view text, std::string_view from,
                                std::string_view to);

  // The text between the first "<text>" and the following "</text>", XML entities decoded; empty
  // when either marker is missing (`found` tells the two cases apart).
  static std::string extractText(std::string_view answer, bool& found);
};

}  // namespace forgeon::shell
