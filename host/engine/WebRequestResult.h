#pragma once

#include <cstdint>
#include <string_view>

namespace Vyr::Engine
{

/// How a web request ended. The numbers and names are the ones callers print and store.
enum class WebRequestResult : std::uint8_t
{
    InProgress = 0,
    Success = 1,
    ConnectionError = 2,
    ProtocolError = 3,
    DataProcessingError = 4,
};

[[nodiscard]] constexpr std::string_view ToString(WebRequestResult result) noexcept
{
    switch (result)
    {
        case WebRequestResult::InProgress:
            return "InProgress";
        case WebRequestResult::Success:
            return "Success";
        case WebRequestResult::ConnectionError:
            return "ConnectionError";
        case WebRequestResult::ProtocolError:
            return "ProtocolError";
        case WebRequestResult::DataProcessingError:
            return "DataProcessingError";
    }
    return "Unknown";
}

}  // namespace Vyr::Engine
