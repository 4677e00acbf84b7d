#pragma once
// What the routes share: the service's folders and limits, reading form fields, and plain answers.

#include "http/HttpServer.h"

#include <httplib.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace forgeon::service::routes {

inline const std::string serviceFolder = "/_newapps/ForgeonNew/";
inline const std::string mailFolder = "/_newapps/PHPMailer/";
inline const std::string archiveFolderName = "gamesDataFiles";
inline const std::string bundleFolderName = "builds";
inline constexpr std::size_t multipartSlack = 64u * 1024u;  // room for part headers around the file
// Where builders keep their temporary files (swept at start and after every run).
inline const char* const scratchFolderName = ".scratch";
// Longest board message, and longest other field of a post, in bytes.
inline constexpr std::size_t boardMessageBytes = 2000;
inline constexpr std::size_t boardFieldBytes = 200;
// How long after a build request its confirmation mail may be sent.
inline constexpr auto confirmationWindow = std::chrono::hours(1);
inline const char* const textType = "text/plain; charset=utf-8";
inline const Refusal bytesRefusal{429, "refused: too many bytes uploaded from this address; wait an hour"};

// The files of a browser build's page and how they are served.
struct PlayFile {
    std::string_view name;
    const char* type;
    static const PlayFile* named(std::string_view name) {
        static constexpr PlayFile files[] = {{"index.html", "text/html; charset=utf-8"},
                                             {"game.js", "text/javascript"},
                                             {"game.data", "application/octet-stream"},
                                             {"forgeon-web.js", "text/javascript"},
                                             {"forgeon-web.wasm", "application/wasm"},
                                             {"forgeon-web.data", "application/octet-stream"}};
        for (const auto& file : files)
            if (file.name == name) return &file;
        return nullptr;
    }
};

// The body length a request announced; nothing for a chunked one (the transport has checked the value).
std::optional<std::uint64_t> announcedLength(const httplib::Request& req);
std::array<unsigned char, 32> sha256(std::string_view text);
// What the store keeps of an upload token; empty for none.
std::string uploadTokenDigest(const std::string& token);
// Who this service's build worker is in the job table: jobs it left running are its own to queue again.
std::string workerName();
// A request id in a path: decimal digits only, no sign, no leading zero.
std::optional<std::int64_t> requestIdOf(std::string_view text);
void answer(httplib::Response& res, int status, const std::string& text);
// Whether an Accept-Encoding header names gzip without refusing it ("gzip;q=0").
bool acceptsGzip(std::string_view header);
// A form field from a URL-encoded body, the query, or a multipart text part.
std::optional<std::string> field(const httplib::Request& req, const std::string& name);
std::string fieldOrEmpty(const httplib::Request& req, const std::string& name);
// The board's wire format splits lines at "\n" and fields at "#".
std::string boardField(std::string text);
const char* archiveContentType(const std::string& name);
// Fields that must be present; the first missing one is named.
std::optional<std::string> firstMissing(const httplib::Request& req, std::initializer_list<const char*> names);
std::optional<std::string> firstEmpty(const httplib::Request& req, std::initializer_list<const char*> names);

}  // namespace forgeon::service::routes
