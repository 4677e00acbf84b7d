#pragma once
// A streaming reader of multipart/form-data bodies, for the transport's forms and uploads.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace forgeon::service {

// What the headers of one multipart part say about it.
struct MultipartPartHeader {
    std::string name;         // the form field's name
    std::string fileName;     // empty for a plain text field
    bool hasFileName = false; // a file part, even when its name is empty
    std::string contentType;
};

// Reads a multipart/form-data body as it arrives, in pieces of any size, and hands each part's bytes
// on without holding the body: an upload of many megabytes passes through a few kilobytes of buffer.
// Never trusts the sender: part headers are bounded, and a body that ends before its closing boundary
// is reported as incomplete.
class MultipartStreamParser {
public:
    // Return false from a callback to stop with that part refused.
    struct Sink {
        std::function<bool(const MultipartPartHeader&)> begin;
        std::function<bool(std::string_view)> data;
        std::function<bool()> end;
    };

    MultipartStreamParser(std::string boundary, Sink sink);

    // The boundary parameter of a multipart/form-data content type, if there is a usable one.
    static std::optional<std::string> boundaryOf(std::string_view contentType);

    // Feeds the next bytes; false once the body is malformed or a callback refused.
    bool feed(std::string_view bytes);

    // True once the closing boundary has been read.
    bool finished() const { return state_ == State::Done; }
    const std::string& error() const { return error_; }

private:
    enum class State { Preamble, AfterBoundary, Headers, Body, Done, Failed };

    bool fail(std::string message);
    bool parseHeaders(std::string_view block);
    bool step();

    std::string delimiter_;  // CRLF "--" boundary
    Sink sink_;
    State state_ = State::Preamble;
    std::string buffer_;
    std::string error_;
};

}  // namespace forgeon::service
