/*
 * Drives the scene: each frame runs pumps, starts pending components, updates the live ones and
 * frees what was destroyed. A component moves from `pending` to `live` when it starts, and both
 * lists hold plain pointers into components owned by `objects`. Destroying therefore only sets
 * flags, and `FreeDestroyed` clears the lists before the memory goes. Exceptions from callbacks
 * are caught one by one and reported, so one failing component doesn't stop the others. The
 * constructor installs process-wide hooks, which the destructor puts back.
 */
#include "host/engine/HeadlessEngine.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "core/errors/Exception.h"
#include "host/engine/Application.h"
#include "host/engine/Console.h"
#include "runtime/threading/ThreadPool.h"

namespace Vyr::Engine
{

namespace
{

// A terminate handler is a plain function without arguments, so it finds its engine here.
std::atomic<HeadlessEngine*> running{nullptr};

// Claimed before anything else is set up, so that a refused second engine changes nothing.
const IClock& Claim(HeadlessEngine& engine, const IClock& clock)
{
    HeadlessEngine* expected = nullptr;
    // The exchange succeeds only from null. It runs in the initializer of `clock`, the first
    // member, so a throw comes before the clock scope or the hooks are set.
    if (!running.compare_exchange_strong(expected, &engine, std::memory_order_acq_rel))
    {
        throw InvalidOperationException("a headless engine is already running");
    }
    return clock;
}

[[noreturn]] void OnTerminate() noexcept
{
    if (const HeadlessEngine* engine = running.load(std::memory_order_acquire))
    {
        std::exception_ptr exception = std::current_exception();
        // There is none when, for instance, a joinable `std::thread` is destroyed; handlers still
        // get an exception to look at.
        if (exception == nullptr)
        {
            exception =
                std::make_exception_ptr(Exception("std::terminate called without an active exception"));
        }
        engine->RaiseUnhandledException(exception);
    }
    // A terminate handler must not return.
    std::abort();
}

}  // namespace

HeadlessEngine::HeadlessEngine(const IClock& clock)
    : clock(Claim(*this, clock)),
      clockScope(clock),
      unhandled(std::make_shared<UnhandledExceptionEvent>()),
      startTime(clock.UtcNow()),
      frameTime(startTime)
{
    // The handler holds the event weakly, so it doesn't prolong the event's life; once the event
    // is gone or has no listeners, the exception goes to the console.
    previousPoolHandler = ThreadPool::SetUnhandledExceptionHandler(
        [events =
             std::weak_ptr<const UnhandledExceptionEvent>(unhandled)](const std::exception_ptr& exception)
        {
            if (const auto live = events.lock(); live != nullptr && !live->Empty())
            {
                live->Raise(exception);
                return;
            }
            Report(exception);
        });
    // Installed last, once the engine is complete enough to report a termination.
    // NOLINTNEXTLINE(cppcoreguidelines-prefer-member-initializer)
    previousTerminate = std::set_terminate(OnTerminate);
}

HeadlessEngine::~HeadlessEngine()
{
    // Components may still reach the engine from their OnDestroy, so the objects go first.
    for (auto& object : objects)
    {
        object->destroyed = true;
    }
    anyDestroyed = !objects.empty();
    // This path calls `OnDestroy` but neither the quit callbacks nor the preferences save, which
    // belong to `RunQuit`.
    FreeDestroyed();
    std::set_terminate(previousTerminate);
    ThreadPool::SetUnhandledExceptionHandler(std::move(previousPoolHandler));
    running.store(nullptr, std::memory_order_release);
}

HeadlessEngine* HeadlessEngine::Current() noexcept
{
    return running.load(std::memory_order_acquire);
}

GameObject& HeadlessEngine::CreateGameObject(std::string name)
{
    objects.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name))));
    return *objects.back();
}

void HeadlessEngine::Destroy(GameObject& gameObject)
{
    if (&gameObject.Host() != this)
    {
        throw ArgumentException("the object belongs to another engine");
    }
    // Only marked here: the caller may be one of the object's own components, in the middle of a
    // callback.
    gameObject.destroyed = true;
    anyDestroyed = true;
}

void HeadlessEngine::DontDestroyOnLoad(GameObject& gameObject)
{
    gameObject.survivesSceneLoads = true;
}

void HeadlessEngine::UnloadScene()
{
    for (auto& object : objects)
    {
        if (!object->survivesSceneLoads)
        {
            Destroy(*object);
        }
    }
}

std::vector<GameObject*> HeadlessEngine::GameObjects() const
{
    std::vector<GameObject*> result;
    for (const auto& object : objects)
    {
        if (!object->destroyed)
        {
            result.push_back(object.get());
        }
    }
    return result;
}

void HeadlessEngine::Enlist(ScriptComponent& component)
{
    pending.push_back(&component);
}

HeadlessEngine::PumpToken HeadlessEngine::AddFramePump(FramePump pump)
{
    if (!pump)
    {
        throw ArgumentNullException("pump");
    }
    // Tokens count up from 1 and are not reused, so 0 never names a pump.
    pumps.emplace_back(++lastPump, std::move(pump));
    return lastPump;
}

void HeadlessEngine::RemoveFramePump(PumpToken token)
{
    std::erase_if(pumps, [token](const auto& entry) { return entry.first == token; });
}

bool HeadlessEngine::RunFrame()
{
    if (hasQuit)
    {
        return false;
    }
    const DateTime now = clock.UtcNow();
    // The first frame has no predecessor and gets zero; frames begun at 10.00 s and 10.02 s give
    // the second a delta of 20 ms.
    deltaTime = frameCount == 0 ? TimeSpan{} : now - frameTime;
    frameTime = now;
    ++frameCount;

    RunPumps();
    StartPending();
    ForEachLive([](ScriptComponent& component) { component.Update(); });
    ForEachLive([](ScriptComponent& component) { component.LateUpdate(); });
    FreeDestroyed();
    // Checked after the callbacks and `OnDestroy`, so a quit asked for in any of them takes effect
    // in this frame, which then returns false.
    if (QuitRequested())
    {
        RunQuit();
    }
    return !hasQuit;
}

void HeadlessEngine::RunPumps()
{
    // By index, and only the pumps there at the start: a pump may add or remove pumps.
    const std::size_t count = pumps.size();
    for (std::size_t i = 0; i < count && i < pumps.size(); ++i)
    {
        // A copy, because the pump may change `pumps` and so move or destroy the stored function
        // while it runs.
        const FramePump pump = pumps[i].second;
        try
        {
            pump();
        }
        catch (...)
        {
            Report(std::current_exception());
        }
    }
}

void HeadlessEngine::StartPending()
{
    std::vector<ScriptComponent*> starting;
    // Emptying `pending` first lets components added by a `Start` collect there for the next frame
    // without disturbing this loop.
    starting.swap(pending);
    // Components of inactive objects wait, in their order, ahead of those added meanwhile.
    std::vector<ScriptComponent*> waiting;
    for (ScriptComponent* component : starting)
    {
        // Dropped from the start list only; `FreeDestroyed` still reaches it through its object,
        // so it gets `OnDestroy` without ever having started.
        if (component->Owner().destroyed)
        {
            continue;
        }
        if (!component->Owner().active)
        {
            waiting.push_back(component);
            continue;
        }
        // Listed before `Start` runs, so a component whose `Start` throws is still updated.
        live.push_back(component);
        component->started = true;
        try
        {
            component->Start();
        }
        catch (...)
        {
            Report(std::current_exception());
        }
    }
    // If A waits and a `Start` added B, `pending` becomes A, B.
    pending.insert(pending.begin(), waiting.begin(), waiting.end());
}

template <typename Callback>
void HeadlessEngine::ForEachLive(Callback callback)
{
    // Components added meanwhile wait in `pending`, so `live` only shrinks in FreeDestroyed.
    for (ScriptComponent* component : live)
    {
        // Tested before each callback, so an object destroyed or deactivated by an earlier
        // component is skipped at once, within the same pass.
        if (component->Owner().destroyed || !component->Owner().active)
        {
            continue;
        }
        try
        {
            callback(*component);
        }
        catch (...)
        {
            Report(std::current_exception());
        }
    }
}

void HeadlessEngine::FreeDestroyed()
{
    // OnDestroy may destroy further objects; keep going until none is left to free.
    while (anyDestroyed)
    {
        // Cleared before the pass, so that a `Destroy` call from an `OnDestroy` sets it again and
        // brings another round.
        anyDestroyed = false;
        std::vector<std::unique_ptr<GameObject>> doomed;
        for (auto& object : objects)
        {
            if (object->destroyed)
            {
                doomed.push_back(std::move(object));
            }
        }
        std::erase(objects, nullptr);
        const auto isDoomed = [](const ScriptComponent* component) { return component->Owner().destroyed; };
        // The lists are purged while `doomed` still owns the objects, since the test reads each
        // component's owner. The objects are freed at the end of the pass, after every `OnDestroy`
        // in it has run.
        std::erase_if(live, isDoomed);
        std::erase_if(pending, isDoomed);
        for (auto& object : doomed)
        {
            for (auto& component : object->components)
            {
                try
                {
                    component->OnDestroy();
                }
                catch (...)
                {
                    Report(std::current_exception());
                }
            }
        }
    }
}

void HeadlessEngine::RunQuit()
{
    ForEachLive([](ScriptComponent& component) { component.OnApplicationQuit(); });
    try
    {
        // A handler that throws ends the raise, so handlers added after it are not called; the
        // shutdown below goes on.
        quitting.Raise(ExitCode());
    }
    catch (...)
    {
        Report(std::current_exception());
    }
    // Objects kept across scene loads end here too.
    for (auto& object : objects)
    {
        object->destroyed = true;
    }
    anyDestroyed = !objects.empty();
    FreeDestroyed();
    // Last, so that what the quit callbacks and OnDestroy stored is saved too.
    if (Application* application = Application::TryCurrent())
    {
        try
        {
            application->Preferences().Save();
        }
        catch (...)
        {
            Report(std::current_exception());
        }
    }
    hasQuit = true;
}

void HeadlessEngine::Quit(int code) noexcept
{
    bool expected = false;
    // Only the first call gets past the exchange: `Quit(3)` followed by `Quit(0)` leaves 3.
    if (quitRequested.compare_exchange_strong(expected, true, std::memory_order_acq_rel))
    {
        exitCode.store(code, std::memory_order_release);
    }
}

void HeadlessEngine::RaiseUnhandledException(const std::exception_ptr& exception) const noexcept
{
    try
    {
        // Without listeners `Raise` would do nothing and the exception would vanish, so it is
        // logged instead.
        if (unhandled->Empty())
        {
            Report(exception);
            return;
        }
        unhandled->Raise(exception);
    }
    catch (...)
    {
        std::fputs("an unhandled-exception handler threw\n", stderr);
    }
}

EngineThread HeadlessEngine::StartThread(EngineThread::Body body) const
{
    // The thread shares ownership of the event, so it can still raise after the engine is gone.
    return {unhandled, std::move(body)};
}

void HeadlessEngine::Report(const std::exception_ptr& exception) noexcept
{
    try
    {
        Console::LogException(exception);
    }
    catch (...)
    {
        // The last resort: this function is `noexcept`, so a failing console must not throw out of
        // it.
        std::fputs("an exception could not be written to the engine console\n", stderr);
    }
}

}  // namespace Vyr::Engine
