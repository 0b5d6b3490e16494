#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Vyr::Engine
{

/// The whole of a file; nullopt when there is no file at `path` (nothing, or a folder). Throws
/// IOException when the file is there but cannot be read.
[[nodiscard]] std::optional<std::vector<std::byte>> ReadFileIfExists(const std::string& path);

/// Replaces the file at `path` with `bytes`: written to a temporary file beside it, flushed to
/// disk and renamed into place, so readers and crashes see the old file or the whole new one.
/// Creates the folder when it is missing; throws IOException when the file cannot be written.
void WriteFileAtomically(const std::string& path, std::span<const std::byte> bytes);

/// Whether `relativePath` names something below a folder it is joined to: not empty, not
/// absolute, and without "." , ".." or empty parts.
[[nodiscard]] bool StaysBelowFolder(std::string_view relativePath);

}  // namespace Vyr::Engine
