#pragma once
// Joins outside-supplied relative paths (archive entries, stream entries) onto a target folder
// without ever leaving it.

#include <filesystem>
#include <optional>
#include <string_view>

namespace forgeon::net {

// `root` joined with `relative`, or nothing when `relative` is empty, absolute (also "C:..."
// or "\\..."), holds a ".." segment or a NUL byte, or names the root itself. Backslashes count
// as separators, since archives made on other systems use them.
std::optional<std::filesystem::path> safeJoin(const std::filesystem::path& root, std::string_view relative);

}  // namespace forgeon::net
