#pragma once

#include <cstdint>

namespace Vyr
{

class CoroutineLockComponent;

/// The right to work on one (lock type, key) across any number of awaits. Releasing it (by
/// `Dispose` or by going out of scope) hands the key to the next waiter at the lock component's
/// next update. A lock is released once: a second `Dispose`, or the destruction of a lock that
/// was disposed or moved from, does nothing.
///
///     CoroutineLock lock = co_await CoroutineLockComponent::Instance()->Wait(CoroutineLockType::UIWin, id);
class [[nodiscard]] CoroutineLock
{
public:
    /// A lock that holds nothing.
    CoroutineLock() noexcept = default;
    CoroutineLock(const CoroutineLock&) = delete;
    CoroutineLock& operator=(const CoroutineLock&) = delete;
    CoroutineLock(CoroutineLock&& other) noexcept;
    CoroutineLock& operator=(CoroutineLock&& other) noexcept;
    ~CoroutineLock() { Dispose(); }

    /// A held lock of the registered lock component.
    static CoroutineLock Create(std::int32_t type, std::int64_t key, std::int32_t level) noexcept;

    /// Releases the lock; does nothing when it holds none.
    void Dispose() noexcept;

    [[nodiscard]] bool IsDisposed() const noexcept { return owner == nullptr; }
    [[nodiscard]] std::int32_t Type() const noexcept { return type; }
    [[nodiscard]] std::int64_t Key() const noexcept { return key; }
    /// The place of this lock in an unbroken chain of holders of its key: 1 for a lock taken
    /// without waiting, one more for each hand-off.
    [[nodiscard]] std::int32_t Level() const noexcept { return level; }

private:
    // The component the lock was taken from; null once released. A lock that outlives its
    // component (the frame loop closed) is released into nothing.
    CoroutineLockComponent* owner = nullptr;
    // The owner's serial: another component may later stand at the owner's address.
    std::uint64_t ownerSerial = 0;
    std::int32_t type = 0;
    std::int64_t key = 0;
    std::int32_t level = 0;
};

}  // namespace Vyr
