#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "runtime/threading/ThreadSynchronizationContext.h"

namespace Vyr::Java
{

/// A script component that takes messages the Java side sends to its scene object.
class IJavaMessageReceiver
{
public:
    IJavaMessageReceiver() = default;
    IJavaMessageReceiver(const IJavaMessageReceiver&) = delete;
    IJavaMessageReceiver& operator=(const IJavaMessageReceiver&) = delete;
    IJavaMessageReceiver(IJavaMessageReceiver&&) = delete;
    IJavaMessageReceiver& operator=(IJavaMessageReceiver&&) = delete;
    virtual ~IJavaMessageReceiver() = default;

    /// Runs the method `methodName` with the message; false when the component has none of that
    /// name. Main thread.
    virtual bool ReceiveJavaMessage(std::string_view methodName, const std::string& message) = 0;
};

/// The road of messages from the Java side to scene objects. Java sends a message (object name,
/// method name, text) on a thread of its own; it is handed to the main thread through the
/// main-thread synchronization context and delivered there to the first live object of that name
/// in the running engine, to each of its components that is an `IJavaMessageReceiver`.
class JavaMessages
{
public:
    JavaMessages() = delete;

    /// Names the main thread's queue that later messages go through (the main-thread
    /// synchronization context's); null stops the delivery. Main thread.
    static void SetMainThread(const std::shared_ptr<ThreadSynchronizationContext>& context) noexcept;

    /// Queues the message for delivery on the main thread. Safe from any thread; without a main
    /// thread to take it the message is dropped with a console warning.
    static void Post(std::string objectName, std::string methodName, std::string message);

    /// Delivers the message now. A receiver's exception, and a message no live object takes, are
    /// written to the engine console, as the engine's own message delivery does. Main thread.
    static void Deliver(std::string_view objectName, std::string_view methodName, const std::string& message);
};

}  // namespace Vyr::Java
