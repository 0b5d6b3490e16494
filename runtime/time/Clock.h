#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace Vyr
{

/// 100 ns, the resolution of every date and time value of the framework.
using TimeSpan = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
/// A UTC date and time, counted in ticks of 100 ns from the Unix epoch.
using DateTime = std::chrono::time_point<std::chrono::system_clock, TimeSpan>;

/// Where the process reads the present time. The engine, the frame loop and the time keeping read
/// one clock, so a test that drives a manual clock drives all of them at once.
class IClock
{
public:
    IClock() = default;
    IClock(const IClock&) = delete;
    IClock& operator=(const IClock&) = delete;
    IClock(IClock&&) = delete;
    IClock& operator=(IClock&&) = delete;
    virtual ~IClock() = default;

    /// The present UTC time. Safe from any thread.
    [[nodiscard]] virtual DateTime UtcNow() const noexcept = 0;
};

/// The device's wall clock.
class SystemClock final : public IClock
{
public:
    [[nodiscard]] DateTime UtcNow() const noexcept override;
};

/// A clock that stands still until it is told to move: tests step time explicitly.
class ManualClock final : public IClock
{
public:
    /// 2026-01-01 00:00:00 UTC: a plausible present, far from every epoch the ids count from.
    static constexpr DateTime DefaultStart{std::chrono::sys_days{std::chrono::year{2026} / 1 / 1}};

    explicit ManualClock(DateTime start = DefaultStart) noexcept : now(start.time_since_epoch().count()) {}

    [[nodiscard]] DateTime UtcNow() const noexcept override
    {
        return DateTime{TimeSpan{now.load(std::memory_order_acquire)}};
    }

    void Set(DateTime time) noexcept
    {
        now.store(time.time_since_epoch().count(), std::memory_order_release);
    }

    /// Moves the clock by `span` (negative spans set it back, as a device clock can be).
    template <typename Rep, typename Period>
    void Advance(std::chrono::duration<Rep, Period> span) noexcept
    {
        now.fetch_add(std::chrono::duration_cast<TimeSpan>(span).count(), std::memory_order_acq_rel);
    }

private:
    std::atomic<std::int64_t> now;
};

/// The process clock: the system clock unless a `ClockScope` has put another in its place.
class Clock
{
public:
    Clock() = delete;

    [[nodiscard]] static const IClock& Current() noexcept;

private:
    friend class ClockScope;
    static const IClock* Exchange(const IClock* clock) noexcept;
};

/// Makes `clock` the process clock for the scope's lifetime and then restores the one before.
/// Installed and removed on the main thread; any thread may read the clock meanwhile.
class ClockScope
{
public:
    explicit ClockScope(const IClock& clock) noexcept : previous(Clock::Exchange(&clock)) {}
    ClockScope(const ClockScope&) = delete;
    ClockScope& operator=(const ClockScope&) = delete;
    ClockScope(ClockScope&&) = delete;
    ClockScope& operator=(ClockScope&&) = delete;
    ~ClockScope() { Clock::Exchange(previous); }

private:
    const IClock* previous;
};

}  // namespace Vyr
