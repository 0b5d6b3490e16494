#pragma once

#include <cstdint>

#include "core/reflection/EnumHelper.h"

namespace Vyr
{

/// Which side of the game a build runs.
enum class CodeMode : std::int32_t
{
    Client = 1,
    Server = 2,
    ClientServer = 3,
};

}  // namespace Vyr

template <>
struct Vyr::EnumNames<Vyr::CodeMode>
{
    static constexpr EnumEntry<Vyr::CodeMode> Entries[] = {
        {Vyr::CodeMode::Client, "Client"},
        {Vyr::CodeMode::Server, "Server"},
        {Vyr::CodeMode::ClientServer, "ClientServer"},
    };
};
