#pragma once

#include <cstdint>

#include "core/reflection/EnumHelper.h"
#include "host/assets/VerifyResult.h"

namespace Vyr::Client
{

/// The result of a file check as the resource-archive road reports it: 1 when the file is the
/// one expected, 0 or a negative value saying why not. Logs show the member's name.
enum class FileVerifyResult : std::int32_t
{
    Exception = -7,
    CacheNotFound = -6,
    InfoFileNotExisted = -5,
    DataFileNotExisted = -4,
    FileNotComplete = -3,
    FileOverflow = -2,
    FileCrcError = -1,
    None = 0,
    Succeed = 1,
};

/// The asset-package verifier's answer in these codes.
[[nodiscard]] constexpr FileVerifyResult ToFileVerifyResult(Assets::VerifyResult result) noexcept
{
    switch (result)
    {
        case Assets::VerifyResult::Succeed:
            return FileVerifyResult::Succeed;
        case Assets::VerifyResult::FileNotExisted:
            return FileVerifyResult::DataFileNotExisted;
        case Assets::VerifyResult::FileNotComplete:
            return FileVerifyResult::FileNotComplete;
        case Assets::VerifyResult::FileOverflow:
            return FileVerifyResult::FileOverflow;
        case Assets::VerifyResult::FileCrcError:
            return FileVerifyResult::FileCrcError;
        case Assets::VerifyResult::Exception:
            return FileVerifyResult::Exception;
    }
    return FileVerifyResult::Exception;
}

}  // namespace Vyr::Client

template <>
struct Vyr::EnumNames<Vyr::Client::FileVerifyResult>
{
    using T = Vyr::Client::FileVerifyResult;
    static constexpr EnumEntry<T> Entries[] = {
        {T::Succeed, "Succeed"},
        {T::None, "None"},
        {T::FileCrcError, "FileCrcError"},
        {T::FileOverflow, "FileOverflow"},
        {T::FileNotComplete, "FileNotComplete"},
        {T::DataFileNotExisted, "DataFileNotExisted"},
        {T::InfoFileNotExisted, "InfoFileNotExisted"},
        {T::CacheNotFound, "CacheNotFound"},
        {T::Exception, "Exception"},
    };
};
