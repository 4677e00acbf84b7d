#include "shell/TranslateYandexApisSimple.h"

#include <spdlog/spdlog.h>

#include <memory>

#include "net/HttpRequest.h"
#include "net/UrlEscape.h"
#include "net/Settings.h"

namespace forgeon::shell {

namespace {

constexpr std::string_view kInterfacePath = "/api/v1.5/tr/translate";
constexpr std::string_view kOpen = "<text>";
constexpr std::string_view kClose = "</text>";

// Form encoding: UTF-8 percent-escapes with blanks as plus signs.
std::string formEscape(std::string_view value) {
  const std::string escaped = net::percentEscape(value);
  std::string out;
  out.reserve(escaped.size());
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    if (escaped.compare(i, 3, "%20") == 0) {
      out += '+';
      i += 2;
    } else {
      out += escaped[i];
    }
  }
  return out;
}

// The service writes the text as XML character data; a reader wants the characters themselves.
std::string unescapeXml(std::string_view s) {
  static constexpr std::pair<std::string_view, char> kEntities[] = {
      {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string out;
  out.reserve(s.size());
  // One pass from left to right, never looking again at its own output: "&amp;lt;" becomes "&lt;"
  // and not "<". A reference outside the table, such as "&#39;", is copied unchanged.
  for (std::size_t i = 0; i < s.size();) {
    bool replaced = false;
    if (s[i] == '&') {
      for (const auto& [entity, ch] : kEntities) {
        if (s.compare(i, entity.size(), entity) == 0) {
          out += ch;
          i += entity.size();
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) out += s[i++];
  }
  return out;
}

std::string failure(std::string reason) {
  // The address carries the service key, so only the reason is ever logged.
  spdlog::warn("web translation failed: {}", reason);
  return "FAIL : " + reason;
}

// kInterfacePath begins with a slash, so one left on the base address would be doubled.
std::string trimTrailingSlash(std::string s) {
  while (!s.empty() && s.back() == '/') s.pop_back();
  return s;
}

}  // namespace

std::string TranslateYandexApisSimple::buildQuery(std::string_view key, std::string_view text,
                                                  std::string_view from, std::string_view to) {
  const std::string lang = std::string(from) + "-" + std::string(to);
  return "key=" + formEscape(key) + "&text=" + formEscape(text) +
         "&lang=" + formEscape(lang) + "&format=plain&options=";
}

std::string TranslateYandexApisSimple::extractText(std::string_view answer, bool& found) {
  found = false;
  const auto open = answer.find(kOpen);
  if (open == std::string_view::npos) return {};
  const auto start = open + kOpen.size();
  // Searching from start ignores any closing marker that stands before the opening one.
  const auto close = answer.find(kClose, start);
  if (close == std::string_view::npos) return {};
  // Set only once both markers are found, so "<text></text>" yields an empty translation that
  // counts as success.
  found = true;
  return unescapeXml(answer.substr(start, close - start));
}

std::string TranslateYandexApisSimple::translate(std::string_view text, std::string_view from,
                                                 std::string_view to) {
  // timeoutSeconds keeps its default here; only the address and key come from the settings.
  Endpoint endpoint;
  endpoint.baseUrl = forgeon::net::Settings::shared().get("translation.url");
  endpoint.key = forgeon::net::Settings::shared().get("translation.key");
  return translate(text, from, to, endpoint);
}

std::string TranslateYandexApisSimple::translate(std::string_view text, std::string_view from,
                                                 std::string_view to, const Endpoint& endpoint) {
  const std::string url = trimTrailingSlash(endpoint.baseUrl) + std::string(kInterfacePath) + "?" +
                          buildQuery(endpoint.key, text, from, to);
  auto request = forgeon::net::HttpRequest::get(url);
  // Has to be set before perform(), which does the waiting.
  request->setTransportTimeout(endpoint.timeoutSeconds);
  request->perform();
  // The transport's message names hosts and ports at most, never the query with the key.
  if (!request->error().empty()) return failure(request->error());
  bool found = false;
  std::string translated = extractText(request->text(), found);
  // Covers an answer that arrived but lacks the markers, for example an error page.
  if (!found) return failure("the answer holds no translated text");
  return translated;
}

}  // namespace forgeon::shell
