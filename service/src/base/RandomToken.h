#pragma once
// Unguessable names and tokens (archive versions, upload tokens), and bytes written as hex.

#include <openssl/rand.h>

#include <cstddef>
#include <string>

namespace forgeon::service {

inline std::string hexOf(const unsigned char* bytes, std::size_t size) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < size; ++i) {
        text += hex[bytes[i] >> 4];
        text += hex[bytes[i] & 0x0f];
    }
    return text;
}

// 128 random bits as 32 hex digits; empty when the system has no randomness to give.
inline std::string randomToken() {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) return {};
    return hexOf(bytes, sizeof bytes);
}

}  // namespace forgeon::service
