#pragma once

namespace Vyr
{

/// Holds nothing: every request of the runtime goes through the engine's web requests.
class HttpClientHelper
{
public:
    HttpClientHelper() = delete;
};

}  // namespace Vyr
