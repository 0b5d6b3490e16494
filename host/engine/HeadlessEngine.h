#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/engine/EngineEvent.h"
#include "host/engine/EngineThread.h"
#include "host/engine/GameObject.h"
#include "runtime/time/Clock.h"

namespace Vyr::Engine
{

/// Our headless engine: it owns the scene's objects and runs their components frame by frame.
/// One frame (`RunFrame`) is, in this order:
///   1. the frame time is read from the clock once; it does not move until the next frame;
///   2. the frame pumps run (engine services such as web requests hand their results over here);
///   3. components added since the last frame start, in the order they were added (those of an
///      inactive object wait until it is activated);
///   4. every component's `Update`, then every component's `LateUpdate` (inactive objects' skipped);
///   5. objects destroyed during the frame get `OnDestroy` and are freed;
///   6. when quit was asked for: every component's `OnApplicationQuit`, the `Quitting` event, then
///      every object is destroyed and the running application's preferences are saved; later
///      frames do nothing.
/// While the engine lives its clock is the process clock (the frame loop's time reads it too),
/// and it is where unhandled exceptions of the thread pool, its own threads and
/// `std::terminate` are raised. One engine at a time; frames run on the thread that made it.
class HeadlessEngine
{
public:
    using UnhandledExceptionEvent = EngineEvent<std::exception_ptr>;
    using QuitEvent = EngineEvent<int>;

    explicit HeadlessEngine(const IClock& clock);
    HeadlessEngine(const HeadlessEngine&) = delete;
    HeadlessEngine& operator=(const HeadlessEngine&) = delete;
    HeadlessEngine(HeadlessEngine&&) = delete;
    HeadlessEngine& operator=(HeadlessEngine&&) = delete;
    ~HeadlessEngine();

    /// The engine that is running, or null.
    [[nodiscard]] static HeadlessEngine* Current() noexcept;

    // Objects.
    GameObject& CreateGameObject(std::string name);
    /// Ends the object at the end of the frame; its components get no further callback but
    /// `OnDestroy`.
    void Destroy(GameObject& gameObject);
    /// Keeps the object when a scene is loaded.
    void DontDestroyOnLoad(GameObject& gameObject);
    /// What loading a scene does to the one it replaces: every object not kept by
    /// `DontDestroyOnLoad` is destroyed (at the end of the frame).
    void UnloadScene();
    /// The live objects, in the order they were created.
    [[nodiscard]] std::vector<GameObject*> GameObjects() const;

    // Frames.
    /// Runs one frame; false once the engine has quit (and then it does nothing).
    bool RunFrame();
    using FramePump = std::function<void()>;
    using PumpToken = std::uint64_t;
    /// Adds a service step that runs at the start of every frame, after the frame time is taken and
    /// before any component's start or update; pumps run in the order added. An exception from a
    /// pump goes to the console. Main thread only.
    PumpToken AddFramePump(FramePump pump);
    void RemoveFramePump(PumpToken token);

    // Time, as of the start of the current frame.
    [[nodiscard]] const IClock& Clock() const noexcept { return clock; }
    [[nodiscard]] DateTime FrameTime() const noexcept { return frameTime; }
    [[nodiscard]] TimeSpan TimeSinceStart() const noexcept { return frameTime - startTime; }
    /// Real time since the engine started, read from the clock now: unlike the frame time it moves
    /// within a frame.
    [[nodiscard]] TimeSpan RealtimeSinceStartup() const noexcept { return clock.UtcNow() - startTime; }
    [[nodiscard]] TimeSpan DeltaTime() const noexcept { return deltaTime; }
    /// Frames begun so far; 0 before the first.
    [[nodiscard]] std::int64_t FrameCount() const noexcept { return frameCount; }

    // Quitting.
    /// Asks the application to quit at the end of the current (or next) frame. Safe from any
    /// thread; the first exit code asked for is kept.
    void Quit(int exitCode = 0) noexcept;
    [[nodiscard]] bool QuitRequested() const noexcept
    {
        return quitRequested.load(std::memory_order_acquire);
    }
    [[nodiscard]] bool HasQuit() const noexcept { return hasQuit; }
    [[nodiscard]] int ExitCode() const noexcept { return exitCode.load(std::memory_order_acquire); }
    /// Raised once, on the main thread, with the exit code, after the components' quit callbacks.
    [[nodiscard]] QuitEvent& Quitting() noexcept { return quitting; }

    // Unhandled exceptions.
    /// Raised on the thread where an exception went unhandled: a thread-pool work item, an engine
    /// thread, or `std::terminate` (after which the process still ends). Handlers must be safe
    /// from any thread. Unheard exceptions are written to standard error.
    [[nodiscard]] UnhandledExceptionEvent& UnhandledException() noexcept { return *unhandled; }
    void RaiseUnhandledException(const std::exception_ptr& exception) const noexcept;
    /// Starts a thread whose escaping exceptions are raised as unhandled exceptions.
    [[nodiscard]] EngineThread StartThread(EngineThread::Body body) const;

private:
    friend class GameObject;
    void Enlist(ScriptComponent& component);
    void RunPumps();
    void StartPending();
    template <typename Callback>
    void ForEachLive(Callback callback);
    void FreeDestroyed();
    void RunQuit();
    static void Report(const std::exception_ptr& exception) noexcept;

    const IClock& clock;
    ClockScope clockScope;
    std::shared_ptr<UnhandledExceptionEvent> unhandled;
    QuitEvent quitting;

    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<ScriptComponent*> live;
    std::vector<ScriptComponent*> pending;
    bool anyDestroyed = false;

    std::vector<std::pair<PumpToken, FramePump>> pumps;
    PumpToken lastPump = 0;

    DateTime startTime;
    DateTime frameTime;
    TimeSpan deltaTime{};
    std::int64_t frameCount = 0;

    std::atomic<bool> quitRequested{false};
    std::atomic<int> exitCode{0};
    bool hasQuit = false;

    std::function<void(std::exception_ptr)> previousPoolHandler;
    void (*previousTerminate)() = nullptr;
};

}  // namespace Vyr::Engine
