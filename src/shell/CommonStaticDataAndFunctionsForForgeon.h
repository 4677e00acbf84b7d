#pragma once
// The application's static helper class under its one familiar name. Each layer keeps its own
// piece (storage's files and identity, net's requests and archives, ui's routing and picture
// helpers, shell's language codes and the compiled-game request's six-hour rule); this facade
// only gathers them, so callers may write CommonStaticDataAndFunctionsForForgeon::fileExists.

#include "net/NetCommon.h"
#include "shell/CompiledRequestTime.h"
#include "shell/LanguageCodes.h"
#include "storage/IdentityCommon.h"
#include "storage/StorageCommon.h"
#include "ui/UiCommon.h"
#include "ui/image/UiImageCommon.h"

namespace forgeon::shell {

struct CommonStaticDataAndFunctionsForForgeon : forgeon::storage::StorageCommon,
                                                forgeon::storage::IdentityCommon,
                                                forgeon::net::NetCommon,
                                                forgeon::ui::UiCommon,
                                                forgeon::ui::UiImageCommon,
                                                LanguageCodes,
                                                CompiledRequestTime {};

}  // namespace forgeon::shell
