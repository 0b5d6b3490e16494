#pragma once

#include <cstdint>

namespace Vyr::Client
{

/// The answer of the launcher's confirm box: which button was pressed, or `Skip` for a box that a
/// newer one replaced before it was answered.
enum class ConfirmBoxRet : std::int32_t
{
    Sure = 1,
    Cancel = 0,
    Skip = 2,
};

}  // namespace Vyr::Client
