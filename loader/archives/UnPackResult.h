#pragma once

#include <cstdint>

#include "core/reflection/EnumHelper.h"

namespace Vyr::Client
{

/// How an unpack run ended.
enum class UnPackResult : std::int32_t
{
    /// The archive's files are in place, its version recorded and the archive deleted.
    Unpacked = 0,
    /// There was no archive record: nothing was done.
    NoArchive = 1,
    /// The archive file was not there: the player was told and the application is quitting.
    ArchiveMissing = 2,
    /// The archive could not be unpacked: the player was told and the archive deleted, so the
    /// caller fetches it again (a new download or a new copy).
    Damaged = 3,
};

}  // namespace Vyr::Client

template <>
struct Vyr::EnumNames<Vyr::Client::UnPackResult>
{
    using T = Vyr::Client::UnPackResult;
    static constexpr EnumEntry<T> Entries[] = {{T::Unpacked, "Unpacked"},
                                               {T::NoArchive, "NoArchive"},
                                               {T::ArchiveMissing, "ArchiveMissing"},
                                               {T::Damaged, "Damaged"}};
};
