#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/assets/VerifyResult.h"

namespace Vyr::Assets
{

/// What a file must be: its length and the CRC-32 (zlib's) of its bytes.
struct FileExpectation
{
    std::string Path;
    std::uint64_t Size = 0;
    std::uint32_t Crc = 0;
};

/// Checks files against their expected size and CRC-32. The size is looked at first, so a
/// missing, short or long file is told apart without reading it. Safe from any thread.
class FileVerifier
{
public:
    FileVerifier() = delete;

    [[nodiscard]] static VerifyResult Verify(const std::string& path, std::uint64_t size, std::uint32_t crc);
    [[nodiscard]] static VerifyResult Verify(const FileExpectation& file)
    {
        return Verify(file.Path, file.Size, file.Crc);
    }

    /// The CRC-32 of a whole file; nullopt when it cannot be opened or read.
    [[nodiscard]] static std::optional<std::uint32_t> FileCrc32(const std::string& path);

    /// Verifies every file, spread over the worker pool (`ThreadPool`), and blocks until all are
    /// done; results are in the order of `files`. For worker threads and tools: the frame loop
    /// must not block on it.
    [[nodiscard]] static std::vector<VerifyResult> VerifyAll(std::span<const FileExpectation> files);
};

}  // namespace Vyr::Assets
