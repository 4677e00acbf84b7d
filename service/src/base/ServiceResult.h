#pragma once
// The service's spelling of the shared result type (see common/Result.h).

#include "common/Result.h"

#include <string>
#include <utility>

namespace forgeon::service {

using common::Result;
using common::Status;

inline Status succeeded() { return Status::success(); }
inline Status failed(std::string message) { return Status::failure(std::move(message)); }

}  // namespace forgeon::service
