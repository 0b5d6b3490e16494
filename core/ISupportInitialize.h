#pragma once

namespace Vyr
{

/// Two-phase initialisation: readers that fill an object member by member call BeginInit before
/// and EndInit after, so the object can build what depends on several members at once.
class ISupportInitialize
{
public:
    ISupportInitialize() = default;
    ISupportInitialize(const ISupportInitialize&) = default;
    ISupportInitialize& operator=(const ISupportInitialize&) = default;
    ISupportInitialize(ISupportInitialize&&) = default;
    ISupportInitialize& operator=(ISupportInitialize&&) = default;
    virtual ~ISupportInitialize() = default;

    virtual void BeginInit() = 0;
    virtual void EndInit() = 0;
};

}  // namespace Vyr
