#pragma once
// Outcome of fallible work: a value, or the reason there is none. Shared by the application and
// the maker's web service, so a failure reads the same on both sides.
//
//     Result<int> parsePort(std::string_view text);
//     if (auto port = parsePort(text); !port) log(port.error()); else use(*port);

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace common {

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}  // NOLINT: implicit success
    static Result success(T value) { return Result(std::move(value)); }
    static Result failure(std::string why) {
        Result r;
        r.error_ = std::move(why);
        return r;
    }
    explicit operator bool() const { return value_.has_value(); }
    bool ok() const { return value_.has_value(); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    // Reading the value of a failure is a programming error, reported instead of undefined.
    T& value() {
        if (!value_) throw std::logic_error("Result has no value: " + error_);
        return *value_;
    }
    const T& value() const {
        if (!value_) throw std::logic_error("Result has no value: " + error_);
        return *value_;
    }
    const std::string& error() const { return error_; }

private:
    Result() = default;
    std::optional<T> value_;
    std::string error_;
};

// Success or a reason, for work that yields nothing.
class [[nodiscard]] Status {
public:
    static Status success() { return Status(); }
    static Status failure(std::string why) {
        Status s;
        s.error_ = std::move(why);
        s.ok_ = false;
        return s;
    }
    explicit operator bool() const { return ok_; }
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

private:
    bool ok_ = true;
    std::string error_;
};

}  // namespace common
