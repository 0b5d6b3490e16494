#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/Object.h"

namespace Vyr
{

/// The answer of the upload server and of header-carrying JSON posts: `code` 200 from the upload
/// server means the file was accepted. As JSON its keys are "code" and "message".
class UpFileResult : public Object
{
public:
    UpFileResult() = default;
    UpFileResult(std::int32_t code, std::optional<std::string> message)
        : code(code), message(std::move(message))
    {
    }
    UpFileResult(const UpFileResult&) = default;
    UpFileResult& operator=(const UpFileResult&) = default;
    UpFileResult(UpFileResult&&) = default;
    UpFileResult& operator=(UpFileResult&&) = default;
    /// Defined in the loader module, which holds the registration.
    ~UpFileResult() override;

    std::int32_t code = 0;
    std::optional<std::string> message;
};

}  // namespace Vyr
