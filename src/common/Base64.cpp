/*
 * Encodes bytes through OpenSSL; each started group of three takes four characters, so 4 bytes
 * give 8.
 */
#include "common/Base64.h"

#include <openssl/evp.h>

#include <algorithm>

namespace common {

std::string base64(std::string_view bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    // The encoder also writes a closing NUL, which lands on the string's own terminator.
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(std::max(n, 0)));
    return out;
}

}  // namespace common
