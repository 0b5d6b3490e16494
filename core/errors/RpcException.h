#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "core/errors/Exception.h"

namespace Vyr
{

/// A remote call that answered with an error code; the message reads "Error: {code} Message: {text}".
class RpcException : public Exception
{
public:
    RpcException(std::int32_t error, std::string_view message);
    RpcException(std::int32_t error, std::string_view message, std::exception_ptr e);

    [[nodiscard]] std::string_view TypeName() const noexcept override { return "Vyr.RpcException"; }
    [[nodiscard]] std::int32_t Error() const noexcept { return error_; }

private:
    std::int32_t error_;
};

}  // namespace Vyr
