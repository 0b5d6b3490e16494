#pragma once

#include <cstdint>

#include "core/reflection/EnumHelper.h"

namespace Vyr::Client
{

/// The step of the start window's sequence that runs now; it chooses the texts of the progress
/// display. The archive steps run only when a caller runs the archive operations.
enum class StartStep : std::int32_t
{
    None = 0,
    CheckVersion = 1,
    InitZipRes = 2,
    UpdateZipRes = 3,
    UnpackZip = 4,
    InitRes = 5,
    UpdateRes = 6,
    Load = 7,
    Finish = 8,
};

}  // namespace Vyr::Client

template <>
struct Vyr::EnumNames<Vyr::Client::StartStep>
{
    using T = Vyr::Client::StartStep;
    static constexpr EnumEntry<T> Entries[] = {{T::None, "None"},
                                               {T::CheckVersion, "CheckVersion"},
                                               {T::InitZipRes, "InitZipRes"},
                                               {T::UpdateZipRes, "UpdateZipRes"},
                                               {T::UnpackZip, "UnpackZip"},
                                               {T::InitRes, "InitRes"},
                                               {T::UpdateRes, "UpdateRes"},
                                               {T::Load, "Load"},
                                               {T::Finish, "Finish"}};
};
