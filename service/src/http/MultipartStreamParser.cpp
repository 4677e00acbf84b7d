/*
 * Splits a form body that arrives in arbitrary pieces into parts and hands each part's header,
 * bytes and end to the sink's callbacks. feed() appends to buffer_ and repeats step(), which
 * consumes bytes from the front and moves state_ from Preamble through AfterBoundary, Headers and
 * Body, then back to AfterBoundary for the next part. A step that returns false ends the loop:
 * more input is needed, the closing boundary was read, or fail() recorded an error. Done and
 * Failed are final.
 */
#include "http/MultipartStreamParser.h"

#include <algorithm>
#include <cctype>

namespace forgeon::service {

namespace {

constexpr std::size_t maxPartHeaderBytes = 8 * 1024;
constexpr std::size_t maxBoundaryBytes = 70;  // the longest boundary the form-data rules allow

// The sizes are compared first because std::equal reads as many characters from b as a has. The
// casts keep bytes above 0x7f from reaching tolower as negative values, which is undefined.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The value of `key` among "; key=value" parameters; quoted values may hold ';'.
std::optional<std::string> parameter(std::string_view text, std::string_view key) {
    // Whatever stands before the first ';' is the header's main value and is skipped; without a
    // ';' there are no parameters.
    std::size_t i = text.find(';');
    while (i != std::string_view::npos && i < text.size()) {
        ++i;  // past the ';'
        std::string name;
        while (i < text.size() && text[i] != '=' && text[i] != ';') name += text[i++];
        // i rests on the next ';' or at the end, which is where the loop expects it.
        if (i >= text.size() || text[i] == ';') continue;  // a parameter without a value
        ++i;  // past the '='
        while (i < text.size() && text[i] == ' ') ++i;
        std::string value;
        if (i < text.size() && text[i] == '"') {
            ++i;
            // Browsers and the usual clients send a backslash as itself and a quote as %22, so a
            // backslash is kept as it stands (a name holding one is then refused as not bare).
            while (i < text.size() && text[i] != '"') value += text[i++];
            if (i >= text.size()) return std::nullopt;  // unterminated quote
            ++i;  // past the closing quote
        } else {
            while (i < text.size() && text[i] != ';') value += text[i++];
            // The copy is made before the assignment, since trimmed() returns a view into value
            // itself.
            value = std::string(trimmed(value));
        }
        if (equalsIgnoringCase(trimmed(name), key)) return value;
        i = text.find(';', i);
    }
    return std::nullopt;
}

}  // namespace

// The line break belongs to the delimiter, so the one that ends a part's data is never delivered
// as data.
MultipartStreamParser::MultipartStreamParser(std::string boundary, Sink sink)
    : delimiter_("\r\n--" + std::move(boundary)), sink_(std::move(sink)) {
    // The first boundary has no line break before it; pretend it has, so every boundary looks alike.
    buffer_ = "\r\n";
}

std::optional<std::string> MultipartStreamParser::boundaryOf(std::string_view contentType) {
    const std::size_t semicolon = contentType.find(';');
    if (!equalsIgnoringCase(trimmed(contentType.substr(0, semicolon)), "multipart/form-data")) return std::nullopt;
    auto boundary = parameter(contentType, "boundary");
    if (!boundary || boundary->empty() || boundary->size() > maxBoundaryBytes) return std::nullopt;
    for (char c : *boundary)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return std::nullopt;
    return boundary;
}

// Returns false so that callers can return its result directly. Clearing buffer_ invalidates the
// views parseHeaders() holds into it, so nothing may read them after this call.
bool MultipartStreamParser::fail(std::string message) {
    state_ = State::Failed;
    error_ = std::move(message);
    buffer_.clear();
    return false;
}

bool MultipartStreamParser::parseHeaders(std::string_view block) {
    MultipartPartHeader header;
    bool disposition = false;
    while (!block.empty()) {
        const std::size_t end = block.find("\r\n");
        const std::string_view line = block.substr(0, end);
        // The last line has no line break of its own, because step() cuts the block before the
        // blank line.
        block = end == std::string_view::npos ? std::string_view() : block.substr(end + 2);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) return fail("a part header line has no colon");
        const std::string_view name = trimmed(line.substr(0, colon));
        const std::string_view value = trimmed(line.substr(colon + 1));
        if (equalsIgnoringCase(name, "Content-Disposition")) {
            if (!equalsIgnoringCase(trimmed(value.substr(0, value.find(';'))), "form-data"))
                return fail("a part is not form-data");
            auto fieldName = parameter(value, "name");
            if (!fieldName) return fail("a part has no field name");
            header.name = std::move(*fieldName);
            if (auto file = parameter(value, "filename")) {
                header.fileName = std::move(*file);
                // Set even for filename="", which tells a file field left empty from a plain text
                // field.
                header.hasFileName = true;
            }
            disposition = true;
        } else if (equalsIgnoringCase(name, "Content-Type")) {
            header.contentType = std::string(value);
        }
    }
    if (!disposition) return fail("a part has no Content-Disposition");
    // The sink hears of a part only after its whole header block has been accepted.
    if (sink_.begin && !sink_.begin(header)) return fail("part refused");
    return true;
}

// Makes as much progress as the buffered bytes allow; false when it needs more input.
bool MultipartStreamParser::step() {
    switch (state_) {
    case State::Preamble: {
        const std::size_t at = buffer_.find(delimiter_);
        if (at == std::string::npos) {
            // Keep only what could still be the start of the boundary.
            if (buffer_.size() >= delimiter_.size()) buffer_.erase(0, buffer_.size() - delimiter_.size() + 1);
            return false;
        }
        buffer_.erase(0, at + delimiter_.size());
        state_ = State::AfterBoundary;
        return true;
    }
    case State::AfterBoundary:
        // Two bytes decide between another part and the end, and they may arrive in separate
        // pieces.
        if (buffer_.size() < 2) return false;
        if (buffer_.compare(0, 2, "--") == 0) {
            state_ = State::Done;
            buffer_.clear();  // the epilogue is ignored
            return false;
        }
        if (buffer_.compare(0, 2, "\r\n") != 0) return fail("a boundary is followed by neither a line break nor --");
        buffer_.erase(0, 2);
        state_ = State::Headers;
        return true;
    case State::Headers: {
        const std::size_t end = buffer_.find("\r\n\r\n");
        if (end == std::string::npos) {
            if (buffer_.size() > maxPartHeaderBytes) return fail("part headers are too long");
            return false;
        }
        // A block that arrives whole in one piece never met the check above, so its length is
        // checked here too.
        if (end > maxPartHeaderBytes) return fail("part headers are too long");
        if (!parseHeaders(std::string_view(buffer_).substr(0, end))) return false;
        buffer_.erase(0, end + 4);
        state_ = State::Body;
        return true;
    }
    case State::Body: {
        const std::size_t at = buffer_.find(delimiter_);
        if (at == std::string::npos) {
            // Everything except a possible partial boundary at the end is part data.
            const std::size_t safe = buffer_.size() >= delimiter_.size() ? buffer_.size() - delimiter_.size() + 1 : 0;
            // With the boundary abc the delimiter has 7 bytes. Of 20 buffered bytes without a
            // match, 14 are passed on and 6 stay, as those 6 could begin a delimiter that the next
            // piece completes.
            if (safe > 0) {
                if (sink_.data && !sink_.data(std::string_view(buffer_).substr(0, safe))) return fail("part refused");
                buffer_.erase(0, safe);
            }
            return false;
        }
        // An empty part gets begin and end without data. The view points into buffer_, so the
        // bytes are erased only after the callbacks return.
        if (at > 0 && sink_.data && !sink_.data(std::string_view(buffer_).substr(0, at))) return fail("part refused");
        if (sink_.end && !sink_.end()) return fail("part refused");
        buffer_.erase(0, at + delimiter_.size());
        state_ = State::AfterBoundary;
        return true;
    }
    case State::Done:
    case State::Failed: return false;
    }
    return false;
}

bool MultipartStreamParser::feed(std::string_view bytes) {
    if (state_ == State::Failed) return false;
    // Bytes after the closing boundary are accepted and dropped.
    if (state_ == State::Done) return true;
    buffer_.append(bytes);
    while (step()) {
    }
    // Running out of input is no failure; the caller learns from finished() whether the body was
    // complete.
    return state_ != State::Failed;
}

}  // namespace forgeon::service
