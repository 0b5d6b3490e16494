#pragma once

#include <any>

namespace Vyr
{

/// A static method bound once and called any number of times with up to three arguments.
/// Arguments and result travel as `std::any`; a method without result returns an empty one.
class IStaticMethod
{
public:
    IStaticMethod() = default;
    IStaticMethod(const IStaticMethod&) = delete;
    IStaticMethod& operator=(const IStaticMethod&) = delete;
    IStaticMethod(IStaticMethod&&) = delete;
    IStaticMethod& operator=(IStaticMethod&&) = delete;
    virtual ~IStaticMethod() = default;

    virtual std::any Run() = 0;
    virtual std::any Run(std::any a) = 0;
    virtual std::any Run(std::any a, std::any b) = 0;
    virtual std::any Run(std::any a, std::any b, std::any c) = 0;
};

}  // namespace Vyr
