#pragma once

namespace Vyr
{

/// Releases what an object holds, explicitly and at a known time.
class IDisposable
{
public:
    IDisposable() = default;
    IDisposable(const IDisposable&) = default;
    IDisposable& operator=(const IDisposable&) = default;
    IDisposable(IDisposable&&) = default;
    IDisposable& operator=(IDisposable&&) = default;
    virtual ~IDisposable() = default;

    virtual void Dispose() = 0;
};

}  // namespace Vyr
