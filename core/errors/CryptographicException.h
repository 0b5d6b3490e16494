#pragma once

#include "core/errors/Exception.h"

namespace Vyr
{

/// A key, cipher text or cryptographic operation that cannot be used.
class CryptographicException : public Exception
{
public:
    using Exception::Exception;
    [[nodiscard]] std::string_view TypeName() const noexcept override { return "Vyr.CryptographicException"; }
};

}  // namespace Vyr
