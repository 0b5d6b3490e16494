#pragma once

#include <exception>
#include <string_view>

namespace Vyr::Assets
{

/// Where the asset-package system writes its messages. Without one it writes nothing.
class ILogger
{
public:
    ILogger() = default;
    ILogger(const ILogger&) = delete;
    ILogger& operator=(const ILogger&) = delete;
    ILogger(ILogger&&) = delete;
    ILogger& operator=(ILogger&&) = delete;
    virtual ~ILogger() = default;

    virtual void Log(std::string_view message) = 0;
    virtual void Warning(std::string_view message) = 0;
    virtual void Error(std::string_view message) = 0;
    virtual void Exception(const std::exception_ptr& exception) = 0;
};

}  // namespace Vyr::Assets
