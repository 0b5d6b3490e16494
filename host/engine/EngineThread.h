#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <stop_token>
#include <thread>

#include "host/engine/EngineEvent.h"

namespace Vyr::Engine
{

/// A thread of the engine's own (the network thread, say). An exception that escapes its body is
/// raised as the engine's unhandled exception instead of ending the process. Destroying the handle
/// asks the body to stop (through its stop token) and joins it.
class EngineThread
{
public:
    using Body = std::function<void(std::stop_token)>;
    using UnhandledEvent = EngineEvent<std::exception_ptr>;

    EngineThread() = default;
    EngineThread(std::shared_ptr<const UnhandledEvent> unhandled, Body body);

    void RequestStop() noexcept { thread.request_stop(); }
    void Join();
    [[nodiscard]] bool Joinable() const noexcept { return thread.joinable(); }

private:
    std::jthread thread;
};

}  // namespace Vyr::Engine
