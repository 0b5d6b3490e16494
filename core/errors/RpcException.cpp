/*
 * Formats the message in one constructor, to which the other delegates, and keeps the numeric code
 * so callers need not parse it back.
 */
#include "core/errors/RpcException.h"

#include <utility>

#include "core/text/Format.h"

namespace Vyr
{

RpcException::RpcException(std::int32_t error, std::string_view message)
    : RpcException(error, message, nullptr)
{
}

RpcException::RpcException(std::int32_t error, std::string_view message, std::exception_ptr e)
    : Exception(Format("Error: {0} Message: {1}", error, message), std::move(e)), error_(error)
{
}

}  // namespace Vyr
