#pragma once

namespace Vyr
{

/// Asks for memory that is no longer used to be given back.
class GCHelper
{
public:
    GCHelper() = delete;

    /// Collects at once. The runtime's objects are freed when they go, so what is left to
    /// collect is the heap's free memory, which goes back to the system.
    static void Collect() noexcept;
};

}  // namespace Vyr
