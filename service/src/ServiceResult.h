#pragma once

#include <optional>
#include <string>
#include <utility>

namespace forgeon::service {

// Outcome of fallible work: a value, or a message that says what went wrong.
template <typename T>
class Result {
public:
    static Result success(T value) { return Result(std::move(value), {}); }
    static Result failure(std::string message) { return Result(std::nullopt, std::move(message)); }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& value() const { return *value_; }
    T& value() { return *value_; }
    const std::string& error() const { return error_; }

private:
    Result(std::optional<T> value, std::string error) : value_(std::move(value)), error_(std::move(error)) {}
    std::optional<T> value_;
    std::string error_;
};

// A result that carries no value on success.
struct Done {};
using Status = Result<Done>;

inline Status succeeded() { return Status::success(Done{}); }
inline Status failed(std::string message) { return Status::failure(std::move(message)); }

} // namespace forgeon::service
