#pragma once

#include <functional>
#include <string>

#include "core/Object.h"

namespace Vyr::Client
{

/// One answer of the platform SDK, as its Java side sends it to the scene object "SdkManager":
/// the answer's name and its own JSON text.
class ResponceMessage : public Object
{
public:
    ResponceMessage() = default;
    ResponceMessage(const ResponceMessage&) = default;
    ResponceMessage& operator=(const ResponceMessage&) = default;
    ResponceMessage(ResponceMessage&&) = default;
    ResponceMessage& operator=(ResponceMessage&&) = default;
    ~ResponceMessage() override;

    std::string requestId;
    /// The answer's JSON text, or empty.
    std::string msg;
};

/// A subscriber to every SDK answer.
using SDKResponceMessage = std::function<void(const ResponceMessage& message)>;

}  // namespace Vyr::Client
