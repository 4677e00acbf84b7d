/*
 * Writes a journal as bytes and reads it back in two nested layers. Length-prefixed fields make up
 * the payload of a step, and each payload is wrapped in a record with its own length and checksum.
 * The reading helpers cut what they accept off the front of a shared view, so each continues where
 * the one before stopped. An empty result from a helper passes up to decode, which then stops and
 * keeps the records already read. The owner record has to come first, then undo, then redo.
 */
#include "storage/formats/EditJournalFormat.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>

namespace forgeon::storage {
namespace {

constexpr std::string_view kOwnerTag = "owner";
constexpr std::string_view kUndoTag = "undo";
constexpr std::string_view kRedoTag = "redo";
constexpr std::string_view kPresent = "+";
constexpr std::string_view kAbsent = "-";

// Feeds each chunk's result into the next call, which gives the same value as one pass over all
// the bytes. An empty payload skips the loop and keeps zlib's initial value, 0.
std::uint32_t checksum(std::string_view bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes the length as a 32-bit count; a payload is far below that, but be exact anyway.
    while (!bytes.empty()) {
        // The cap of 2^30 bytes fits zlib's length type: a payload of 2.5 GiB takes three rounds,
        // of 1, 1 and 0.5 GiB.
        const auto chunk = static_cast<uInt>(std::min<std::size_t>(bytes.size(), 1u << 30));
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), chunk);
        bytes.remove_prefix(chunk);
    }
    return static_cast<std::uint32_t>(crc);
}

// The length in front means the bytes need no escaping and may hold colons, newlines or zeros.
// "undo" becomes "4:undo" and an empty text "0:".
void appendField(std::string& out, std::string_view bytes) {
    out += std::to_string(bytes.size());
    out += ':';
    out += bytes;
}

// The marker keeps a file that did not exist ("1:-") apart from one that was empty ("1:+0:").
void appendOptional(std::string& out, const std::optional<std::string>& bytes) {
    appendField(out, bytes ? kPresent : kAbsent);
    if (bytes) appendField(out, *bytes);
}

// The field order here is the one decodeStep reads, so the two have to change together. The count
// is itself a field: two files give "1:2".
std::string encodeStep(const JournalStep& step) {
    std::string out;
    appendField(out, step.label);
    appendField(out, std::to_string(step.files.size()));
    for (const JournalFileChange& file : step.files) {
        appendField(out, file.fileName);
        appendOptional(out, file.before);
        appendOptional(out, file.after);
    }
    return out;
}

// The payload length lets the reader find the end without searching, since a payload may contain
// newlines itself.
void appendRecord(std::string& out, std::string_view tag, std::string_view payload) {
    // Eight digits and the terminating zero. The zero padding keeps the checksum at a fixed width,
    // so 0x2a is written as "0000002a".
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08x", static_cast<unsigned>(checksum(payload)));
    out += tag;
    out += ' ';
    out += std::to_string(payload.size());
    out += ' ';
    out += crc;
    out += '\n';
    out += payload;
    out += '\n';
}

// Reads an unsigned decimal of at most `maxDigits` digits from the front of `in`.
std::optional<std::size_t> takeNumber(std::string_view& in, int base = 10, std::size_t maxDigits = 12) {
    std::size_t digits = 0;
    // The loop may count one digit past the limit, so an overlong run is refused below and not
    // silently split: with a limit of 12, a run of 13 digits fails.
    while (digits < in.size() && digits <= maxDigits &&
           (std::isdigit(static_cast<unsigned char>(in[digits])) ||
            (base == 16 && std::isxdigit(static_cast<unsigned char>(in[digits])))))
        ++digits;
    if (digits == 0 || digits > maxDigits) return std::nullopt;
    std::size_t value = 0;
    auto [end, ec] = std::from_chars(in.data(), in.data() + digits, value, base);
    // Twelve digits can exceed a 32-bit size_t; the conversion then reports an error and the input
    // stays where it was.
    if (ec != std::errc() || end != in.data() + digits) return std::nullopt;
    in.remove_prefix(digits);
    return value;
}

bool takeChar(std::string_view& in, char c) {
    if (in.empty() || in.front() != c) return false;
    in.remove_prefix(1);
    return true;
}

// The returned view points into the input, so callers copy it into strings they keep. On failure
// the input may already have moved past the number or the colon, which is why callers give up
// instead of trying again.
std::optional<std::string_view> takeField(std::string_view& in) {
    auto length = takeNumber(in);
    // The length is compared with what remains after the colon: "5:ab" fails because only two
    // bytes are left.
    if (!length || !takeChar(in, ':') || *length > in.size()) return std::nullopt;
    std::string_view field = in.substr(0, *length);
    in.remove_prefix(*length);
    return field;
}

bool takeOptional(std::string_view& in, std::optional<std::string>& out) {
    auto marker = takeField(in);
    if (!marker) return false;
    if (*marker == kAbsent) {
        out.reset();
        return true;
    }
    // Any marker other than the two known ones is damage.
    if (*marker != kPresent) return false;
    auto bytes = takeField(in);
    if (!bytes) return false;
    out = std::string(*bytes);
    return true;
}

std::optional<JournalStep> decodeStep(std::string_view in) {
    JournalStep step;
    auto label = takeField(in);
    // Skips the second read when the label failed, so one check covers both fields.
    auto countText = label ? takeField(in) : std::nullopt;
    if (!countText) return std::nullopt;
    std::string_view countView = *countText;
    auto count = takeNumber(countView);
    // Each file takes at least three fields of three bytes, so a count beyond that is damage.
    if (!count || !countView.empty() || *count > in.size() / 9) return std::nullopt;
    step.label = std::string(*label);
    for (std::size_t i = 0; i < *count; ++i) {
        auto name = takeField(in);
        if (!name) return std::nullopt;
        JournalFileChange file{.fileName = std::string(*name), .before = {}, .after = {}};
        if (!takeOptional(in, file.before) || !takeOptional(in, file.after)) return std::nullopt;
        step.files.push_back(std::move(file));
    }
    // Bytes left after the last file mean that the count and the content disagree.
    if (!in.empty()) return std::nullopt;
    return step;
}

// One record from the front of `in`: its tag and payload, or none when it is torn or damaged.
std::optional<std::pair<std::string_view, std::string_view>> takeRecord(std::string_view& in) {
    // Works on a copy; the caller's view moves only after the whole record has passed its checks.
    std::string_view rest = in;
    const std::size_t space = rest.find(' ');
    if (space == std::string_view::npos || space > 16) return std::nullopt;
    std::string_view tag = rest.substr(0, space);
    rest.remove_prefix(space + 1);
    auto length = takeNumber(rest);
    if (!length || !takeChar(rest, ' ')) return std::nullopt;
    auto crc = takeNumber(rest, 16, 8);
    if (!crc || !takeChar(rest, '\n')) return std::nullopt;
    // Equality is refused as well, because a payload of 5 bytes needs at least 6 remaining, the
    // last for the newline.
    if (*length >= rest.size()) return std::nullopt;  // the payload and its terminator
    std::string_view payload = rest.substr(0, *length);
    rest.remove_prefix(*length);
    if (!takeChar(rest, '\n') || checksum(payload) != *crc) return std::nullopt;
    in = rest;
    return std::make_pair(tag, payload);
}

}  // namespace

// The owner is written even when both lists are empty, because decode fails without it.
std::string EditJournalFormat::encode(const JournalContent& content) {
    std::string out(kHeader);
    appendRecord(out, kOwnerTag, content.owner);
    for (const JournalStep& step : content.undo) appendRecord(out, kUndoTag, encodeStep(step));
    for (const JournalStep& step : content.redo) appendRecord(out, kRedoTag, encodeStep(step));
    return out;
}

engine::Result<EditJournalFormat::Decoded> EditJournalFormat::decode(std::string_view bytes) {
    // substr shortens itself to the available bytes, so input shorter than the header compares
    // unequal and does not throw.
    if (bytes.substr(0, kHeader.size()) != kHeader)
        return engine::Result<Decoded>::failure("not an edit journal (unknown header)");
    bytes.remove_prefix(kHeader.size());
    Decoded decoded;
    bool sawOwner = false;
    while (!bytes.empty()) {
        auto record = takeRecord(bytes);
        std::optional<JournalStep> step;
        // The owner payload is plain text and not a run of fields, so it is never decoded as a
        // step.
        if (record && record->first != kOwnerTag) step = decodeStep(record->second);
        const bool ownerFirst = record && record->first == kOwnerTag && !sawOwner;
        // A step exists only when a record was read, so record can be dereferenced here.
        const bool stepAfterOwner = step && sawOwner && (record->first == kUndoTag || record->first == kRedoTag);
        // A damaged record, an unknown tag, a second owner, a step before the owner and an
        // undecodable step all end the reading here.
        if (!ownerFirst && !stepAfterOwner) {
            decoded.tornTail = true;
            break;
        }
        if (ownerFirst) {
            decoded.content.owner = std::string(record->second);
            sawOwner = true;
        } else if (record->first == kUndoTag) {
            // An undo record after a redo record cannot come from the writer: treat it as damage.
            if (!decoded.content.redo.empty()) {
                decoded.tornTail = true;
                break;
            }
            decoded.content.undo.push_back(std::move(*step));
        } else {
            decoded.content.redo.push_back(std::move(*step));
        }
    }
    // Damage in or before the owner record is therefore a failure, while damage after it still
    // returns the earlier records with tornTail set.
    if (!sawOwner) return engine::Result<Decoded>::failure("edit journal without its owner record");
    return decoded;
}

}  // namespace forgeon::storage
