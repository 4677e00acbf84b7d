#pragma once
// The byte form of a dictionary file: a signed 32-bit little-endian pair count, then each key
// and value as a base-128 varint byte length followed by that many UTF-8 bytes.
//
// The decoder trusts nothing it reads: a count or a length larger than the bytes that remain,
// or a varint longer than five bytes, is a read failure before anything is allocated, so a
// damaged or hostile file is refused at once and with little memory.

#include "engine/core/Result.h"
#include "storage/OrderedDictionary.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace forgeon::storage {

class DictionaryCodec {
public:
    static std::string encode(const OrderedDictionary& dictionary);
    // A count of zero or below gives the empty dictionary; bytes after the last pair are ignored.
    static engine::Result<OrderedDictionary> decode(std::string_view bytes);
    // The pairs exactly as stored (a repeated key appears each time), as views into `bytes`, with
    // the same checks as `decode`: for readers that stream a large file without copying it.
    using StoredPair = std::pair<std::string_view, std::string_view>;
    static engine::Result<std::vector<StoredPair>> decodeStored(std::string_view bytes);
    // The byte form of pairs that already hold distinct keys (what `encode` writes for them).
    static std::string encodeStored(const std::vector<StoredPair>& pairs);

    // One string in the file's form (length varint + bytes); exposed for tests and tools.
    static void appendString(std::string& out, std::string_view text);
    // The pair count in the file's form (4 bytes, little-endian), for writers that stream pairs.
    static void appendCount(std::string& out, std::uint32_t count);
};

}  // namespace forgeon::storage
