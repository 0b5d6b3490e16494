#pragma once

#include <cstdint>
#include <string_view>

namespace Vyr::Assets
{

/// How a file on disk compares with what its manifest says of it. Only `Succeed` means the file
/// may be used; every other value says why it may not.
enum class VerifyResult : std::int8_t
{
    Succeed = 0,
    /// No file at the path (or it is not a regular file).
    FileNotExisted = -1,
    /// Shorter than expected: typically a download that was cut off.
    FileNotComplete = -2,
    /// Longer than expected: never a prefix of the right file.
    FileOverflow = -3,
    /// The right length but other bytes.
    FileCrcError = -4,
    /// The file could not be read.
    Exception = -5,
};

[[nodiscard]] constexpr std::string_view ToString(VerifyResult result) noexcept
{
    switch (result)
    {
        case VerifyResult::Succeed:
            return "Succeed";
        case VerifyResult::FileNotExisted:
            return "FileNotExisted";
        case VerifyResult::FileNotComplete:
            return "FileNotComplete";
        case VerifyResult::FileOverflow:
            return "FileOverflow";
        case VerifyResult::FileCrcError:
            return "FileCrcError";
        case VerifyResult::Exception:
            return "Exception";
    }
    return "Unknown";
}

}  // namespace Vyr::Assets
