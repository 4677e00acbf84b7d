// Multipart bodies as a client may send them, fed in pieces whose sizes come from the input too.
#include "http/MultipartStreamParser.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t piece = 1 + data[0] % 64;
    const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
    std::size_t delivered = 0;
    forgeon::service::MultipartStreamParser::Sink sink;
    sink.begin = [](const forgeon::service::MultipartPartHeader&) { return true; };
    sink.data = [&delivered](std::string_view bytes) {
        delivered += bytes.size();
        return true;
    };
    sink.end = [] { return true; };
    forgeon::service::MultipartStreamParser parser("fuzzboundary", sink);
    for (std::size_t at = 0; at < body.size(); at += piece)
        if (!parser.feed(body.substr(at, piece))) break;
    if (delivered > body.size()) __builtin_trap();  // part bytes can only come from the body
    return 0;
}
