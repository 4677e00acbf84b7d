/*
 * Turns a dictionary into bytes and back. Both encoders share one template that writes a pair
 * count and then each key and value through the append functions. Decoding goes the other way:
 * decodeStored walks a Reader over the input and collects views, and decode copies those views
 * into an ordered dictionary. The first bad count or length ends the whole decode with a message
 * naming the pair and the byte position, so no partial result is returned.
 */
#include "storage/DictionaryCodec.h"

#include <algorithm>

#include <cstdint>
#include <limits>
#include <optional>

namespace forgeon::storage {
namespace {

constexpr std::size_t kMaxVarintBytes = 5;

// A forward-only cursor over borrowed bytes. pos_ never passes the end, because each advance is
// preceded by a check against remaining(), so the subtraction there cannot wrap.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    std::size_t remaining() const { return bytes_.size() - pos_; }
    std::size_t position() const { return pos_; }

    std::optional<std::int32_t> readCount() {
        if (remaining() < 4) return std::nullopt;
        std::uint32_t v = 0;
        // Goes through unsigned char first, since a plain char of 0x80 or above could sign-extend
        // and set the higher bits of the count.
        for (int i = 0; i < 4; ++i) v |= std::uint32_t(static_cast<unsigned char>(bytes_[pos_ + i])) << (8 * i);
        pos_ += 4;
        // The top bit makes the count negative: four FF bytes read as -1, which decodeStored
        // treats as an empty dictionary.
        return static_cast<std::int32_t>(v);
    }

    // Reads one length-prefixed string, or explains why it cannot.
    std::optional<std::string_view> readString(std::string& why) {
        std::uint64_t length = 0;
        std::size_t used = 0;
        for (;;) {
            // Tested before a sixth byte is taken, so the shift below is at most 28.
            if (used == kMaxVarintBytes) {
                why = "string length at byte " + std::to_string(pos_ - used) + " is longer than five bytes";
                return std::nullopt;
            }
            if (remaining() == 0) {
                why = "file ends inside a string length at byte " + std::to_string(pos_);
                return std::nullopt;
            }
            auto b = static_cast<unsigned char>(bytes_[pos_++]);
            // The lowest seven bits come first: AC 02 gives 0x2C + (2 << 7) = 44 + 256 = 300. Five
            // bytes can carry 35 bits, hence the 64-bit accumulator.
            length |= std::uint64_t(b & 0x7F) << (7 * used);
            ++used;
            if ((b & 0x80) == 0) break;
        }
        if (length > std::numeric_limits<std::int32_t>::max()) {
            why = "string length " + std::to_string(length) + " at byte " + std::to_string(pos_ - used) + " is too large";
            return std::nullopt;
        }
        // Needed because substr would quietly shorten the view instead of reporting a string that
        // runs past the end.
        if (length > remaining()) {
            why = "string at byte " + std::to_string(pos_) + " claims " + std::to_string(length) +
                  " bytes but only " + std::to_string(remaining()) + " remain";
            return std::nullopt;
        }
        const std::string_view out = bytes_.substr(pos_, static_cast<std::size_t>(length));
        pos_ += static_cast<std::size_t>(length);
        return out;
    }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

}  // namespace

void DictionaryCodec::appendCount(std::string& out, std::uint32_t count) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((count >> (8 * i)) & 0xFF));
}

// Writes seven bits at a time, with the high bit set on each byte except the last. A 300-byte text
// gets the prefix AC 02; an empty one gets a single 00.
void DictionaryCodec::appendString(std::string& out, std::string_view text) {
    auto length = static_cast<std::uint32_t>(text.size());
    while (length >= 0x80) {
        out.push_back(static_cast<char>((length & 0x7F) | 0x80));
        length >>= 7;
    }
    out.push_back(static_cast<char>(length));
    out.append(text);
}

namespace {
template <typename Pairs>
std::string encodePairs(const Pairs& pairs, std::size_t count) {
    // An upper bound for lengths of up to five bytes each, so the appends below normally need no
    // second allocation.
    std::size_t size = 4;
    for (const auto& [key, value] : pairs) size += key.size() + value.size() + 2 * kMaxVarintBytes;
    std::string out;
    out.reserve(size);
    DictionaryCodec::appendCount(out, static_cast<std::uint32_t>(count));
    for (const auto& [key, value] : pairs) {
        DictionaryCodec::appendString(out, key);
        DictionaryCodec::appendString(out, value);
    }
    return out;
}
}  // namespace

std::string DictionaryCodec::encode(const OrderedDictionary& dictionary) {
    return encodePairs(dictionary, dictionary.size());
}

std::string DictionaryCodec::encodeStored(const std::vector<StoredPair>& pairs) {
    return encodePairs(pairs, pairs.size());
}

// The returned views point into the caller's bytes, which must outlive them.
engine::Result<std::vector<DictionaryCodec::StoredPair>> DictionaryCodec::decodeStored(std::string_view bytes) {
    using R = engine::Result<std::vector<StoredPair>>;
    Reader reader(bytes);
    auto count = reader.readCount();
    if (!count) return R::failure("file is shorter than its 4-byte pair count");
    std::vector<StoredPair> pairs;
    if (*count <= 0) return pairs;
    // Every pair takes at least two bytes (two empty strings), so a count beyond half the
    // remaining bytes can never be satisfied.
    if (static_cast<std::uint64_t>(*count) > reader.remaining() / 2)
        return R::failure("pair count " + std::to_string(*count) + " is larger than the file can hold (" +
                          std::to_string(reader.remaining()) + " bytes remain)");
    // A real pair is rarely under 16 bytes; a hostile count reserves no more than the file's size.
    pairs.reserve(std::min<std::size_t>(static_cast<std::size_t>(*count), reader.remaining() / 16));
    // Filled by readString only when it fails, and then prefixed with the index of the pair,
    // counted from zero.
    std::string why;
    for (std::int32_t i = 0; i < *count; ++i) {
        auto key = reader.readString(why);
        if (!key) return R::failure("pair " + std::to_string(i) + " key: " + why);
        auto value = reader.readString(why);
        if (!value) return R::failure("pair " + std::to_string(i) + " value: " + why);
        pairs.emplace_back(*key, *value);
    }
    return pairs;
}

engine::Result<OrderedDictionary> DictionaryCodec::decode(std::string_view bytes) {
    auto pairs = decodeStored(bytes);
    if (!pairs) return engine::Result<OrderedDictionary>::failure(pairs.error());
    OrderedDictionary dictionary;
    dictionary.reserve(pairs->size());
    // Copies each view into its own string, so the dictionary does not depend on the input bytes.
    // Pairs are put in file order.
    for (const auto& [key, value] : *pairs) dictionary.put(std::string(key), std::string(value));
    return dictionary;
}

}  // namespace forgeon::storage
