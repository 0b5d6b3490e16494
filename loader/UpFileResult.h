#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Vyr
{

/// The answer of the upload server and of header-carrying JSON posts: `code` 200 from the upload
/// server means the file was accepted. As JSON its keys are "code" and "message".
struct UpFileResult
{
    std::int32_t code = 0;
    std::optional<std::string> message;
};

}  // namespace Vyr
