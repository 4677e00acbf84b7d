#include "storage/DictionaryCodec.h"

#include <cstdint>
#include <limits>
#include <optional>

namespace forgeon::storage {
namespace {

constexpr std::size_t kMaxVarintBytes = 5;

class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    std::size_t remaining() const { return bytes_.size() - pos_; }
    std::size_t position() const { return pos_; }

    std::optional<std::int32_t> readCount() {
        if (remaining() < 4) return std::nullopt;
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= std::uint32_t(static_cast<unsigned char>(bytes_[pos_ + i])) << (8 * i);
        pos_ += 4;
        return static_cast<std::int32_t>(v);
    }

    // Reads one length-prefixed string, or explains why it cannot.
    std::optional<std::string> readString(std::string& why) {
        std::uint64_t length = 0;
        std::size_t used = 0;
        for (;;) {
            if (used == kMaxVarintBytes) {
                why = "string length at byte " + std::to_string(pos_ - used) + " is longer than five bytes";
                return std::nullopt;
            }
            if (remaining() == 0) {
                why = "file ends inside a string length at byte " + std::to_string(pos_);
                return std::nullopt;
            }
            auto b = static_cast<unsigned char>(bytes_[pos_++]);
            length |= std::uint64_t(b & 0x7F) << (7 * used);
            ++used;
            if ((b & 0x80) == 0) break;
        }
        if (length > std::numeric_limits<std::int32_t>::max()) {
            why = "string length " + std::to_string(length) + " at byte " + std::to_string(pos_ - used) + " is too large";
            return std::nullopt;
        }
        if (length > remaining()) {
            why = "string at byte " + std::to_string(pos_) + " claims " + std::to_string(length) +
                  " bytes but only " + std::to_string(remaining()) + " remain";
            return std::nullopt;
        }
        std::string out(bytes_.substr(pos_, static_cast<std::size_t>(length)));
        pos_ += static_cast<std::size_t>(length);
        return out;
    }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

void appendCount(std::string& out, std::uint32_t count) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((count >> (8 * i)) & 0xFF));
}

}  // namespace

void DictionaryCodec::appendString(std::string& out, std::string_view text) {
    auto length = static_cast<std::uint32_t>(text.size());
    while (length >= 0x80) {
        out.push_back(static_cast<char>((length & 0x7F) | 0x80));
        length >>= 7;
    }
    out.push_back(static_cast<char>(length));
    out.append(text);
}

std::string DictionaryCodec::encode(const OrderedDictionary& dictionary) {
    std::string out;
    appendCount(out, static_cast<std::uint32_t>(dictionary.size()));
    for (const auto& [key, value] : dictionary) {
        appendString(out, key);
        appendString(out, value);
    }
    return out;
}

engine::Result<OrderedDictionary> DictionaryCodec::decode(std::string_view bytes) {
    Reader reader(bytes);
    auto count = reader.readCount();
    if (!count) return engine::Result<OrderedDictionary>::failure("file is shorter than its 4-byte pair count");
    OrderedDictionary dictionary;
    if (*count <= 0) return dictionary;
    // Every pair takes at least two bytes (two empty strings), so a count beyond half the
    // remaining bytes can never be satisfied.
    if (static_cast<std::uint64_t>(*count) > reader.remaining() / 2)
        return engine::Result<OrderedDictionary>::failure("pair count " + std::to_string(*count) +
                                                          " is larger than the file can hold (" +
                                                          std::to_string(reader.remaining()) + " bytes remain)");
    std::string why;
    for (std::int32_t i = 0; i < *count; ++i) {
        auto key = reader.readString(why);
        if (!key) return engine::Result<OrderedDictionary>::failure("pair " + std::to_string(i) + " key: " + why);
        auto value = reader.readString(why);
        if (!value) return engine::Result<OrderedDictionary>::failure("pair " + std::to_string(i) + " value: " + why);
        dictionary.put(std::move(*key), std::move(*value));
    }
    return dictionary;
}

}  // namespace forgeon::storage
