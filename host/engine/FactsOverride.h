#pragma once

#include <atomic>
#include <utility>

namespace Vyr::Engine
{

/// Makes `facts` what the engine reports of a kind of fact (the device's, the memory profiler's)
/// while it lives, so that tests see a device of their choosing. Overrides of one kind nest; each
/// is made and ended on one thread, and any thread may read meanwhile.
template <typename Facts>
class FactsOverride
{
public:
    explicit FactsOverride(Facts facts)
        : facts(std::move(facts)), previous(current.exchange(&this->facts, std::memory_order_acq_rel))
    {
    }
    FactsOverride(const FactsOverride&) = delete;
    FactsOverride& operator=(const FactsOverride&) = delete;
    FactsOverride(FactsOverride&&) = delete;
    FactsOverride& operator=(FactsOverride&&) = delete;
    ~FactsOverride() { current.store(previous, std::memory_order_release); }

    /// The innermost override's facts, or null.
    [[nodiscard]] static const Facts* Current() noexcept { return current.load(std::memory_order_acquire); }

private:
    Facts facts;
    const Facts* previous;
    inline static std::atomic<const Facts*> current{nullptr};
};

}  // namespace Vyr::Engine
