#pragma once
// The engine spells the shared result type in its own namespace (see common/Result.h).

#include "common/Result.h"

namespace engine {

using common::Result;
using common::Status;

}  // namespace engine
