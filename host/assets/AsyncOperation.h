#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Vyr::Assets
{

enum class EOperationStatus : std::uint8_t
{
    None,
    Processing,
    Succeed,
    Failed,
};

[[nodiscard]] constexpr std::string_view ToString(EOperationStatus status) noexcept
{
    switch (status)
    {
        case EOperationStatus::None:
            return "None";
        case EOperationStatus::Processing:
            return "Processing";
        case EOperationStatus::Succeed:
            return "Succeed";
        case EOperationStatus::Failed:
            return "Failed";
    }
    return "Unknown";
}

/// An operation of the asset-package system, advanced by `OperationSystem` each frame on the
/// main thread. It ends once, as `Succeed` or `Failed` (with `Error`); the completion callbacks
/// run then, or at once when one is added to an operation that has already ended.
class AsyncOperationBase : public std::enable_shared_from_this<AsyncOperationBase>
{
public:
    using Callback = std::function<void(AsyncOperationBase&)>;
    using CallbackId = std::uint64_t;

    AsyncOperationBase() = default;
    AsyncOperationBase(const AsyncOperationBase&) = delete;
    AsyncOperationBase& operator=(const AsyncOperationBase&) = delete;
    AsyncOperationBase(AsyncOperationBase&&) = delete;
    AsyncOperationBase& operator=(AsyncOperationBase&&) = delete;
    virtual ~AsyncOperationBase() = default;

    [[nodiscard]] EOperationStatus Status() const noexcept { return status_; }
    [[nodiscard]] const std::string& Error() const noexcept { return error_; }
    [[nodiscard]] float Progress() const noexcept { return progress_; }
    [[nodiscard]] bool IsDone() const noexcept
    {
        return status_ == EOperationStatus::Succeed || status_ == EOperationStatus::Failed;
    }

    /// Runs `callback` once, when the operation ends; at once (returning 0) when it already has.
    CallbackId AddCompleted(Callback callback);
    /// Forgets a callback that has not run; unknown ids are ignored.
    void RemoveCompleted(CallbackId id);

    /// Advances the operation on the spot until it ends, pumping the engine's web requests when
    /// it waits on one. Gives up with a failure after `limitMs` of waiting on the network.
    void WaitForAsyncComplete(int limitMs = 60000);

protected:
    /// Called by `OperationSystem::StartOperation`.
    virtual void InternalStart() {}
    /// Called each frame (within the time slice) until the operation ends.
    virtual void InternalUpdate() = 0;
    /// Called by `WaitForAsyncComplete` before each step; an operation that can finish on the
    /// spot (a local load) does so here.
    virtual void InternalWaitForAsyncComplete() { InternalUpdate(); }

    void SetProgress(float progress) noexcept { progress_ = progress; }
    void Succeed();
    void Fail(std::string error);

private:
    friend class OperationSystem;
    void Start();
    void Complete(EOperationStatus status);

    EOperationStatus status_ = EOperationStatus::None;
    std::string error_;
    float progress_ = 0;
    CallbackId lastId_ = 0;
    std::vector<std::pair<CallbackId, Callback>> callbacks_;
};

/// Runs the started operations each frame, as many as fit in the time slice; the rest go on in
/// the next frame. Main thread only. `AssetSystem::Initialize` hooks `Update` into the running
/// engine's frame; without an engine the caller calls it.
class OperationSystem
{
public:
    OperationSystem() = delete;

    /// Milliseconds per frame; at least one operation steps each frame whatever the slice.
    static void SetMaxTimeSlice(std::int64_t milliseconds) noexcept;
    [[nodiscard]] static std::int64_t MaxTimeSlice() noexcept;

    static void StartOperation(const std::shared_ptr<AsyncOperationBase>& operation);
    static void Update();
    /// Operations still running.
    [[nodiscard]] static std::size_t Count() noexcept;
    /// Drops every running operation without ending it (the system is being destroyed).
    static void DestroyAll();
};

}  // namespace Vyr::Assets
