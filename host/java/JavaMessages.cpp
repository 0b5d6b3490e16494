#include "host/java/JavaMessages.h"

#include <exception>
#include <mutex>
#include <utility>

#include "host/engine/Console.h"
#include "host/engine/GameObject.h"
#include "host/engine/HeadlessEngine.h"

namespace Vyr::Java
{
namespace
{

std::mutex mainThreadMutex;
std::weak_ptr<ThreadSynchronizationContext> mainThread;

std::string Quoted(std::string_view objectName, std::string_view methodName)
{
    return "\"" + std::string(objectName) + "\" (method \"" + std::string(methodName) + "\")";
}

}  // namespace

void JavaMessages::SetMainThread(const std::shared_ptr<ThreadSynchronizationContext>& context) noexcept
{
    const std::lock_guard lock(mainThreadMutex);
    mainThread = context;
}

void JavaMessages::Post(std::string objectName, std::string methodName, std::string message)
{
    std::shared_ptr<ThreadSynchronizationContext> target;
    {
        const std::lock_guard lock(mainThreadMutex);
        target = mainThread.lock();
    }
    if (target == nullptr)
    {
        Engine::Console::LogWarning("a Java message to " + Quoted(objectName, methodName) +
                                    " was dropped: no main thread takes Java messages");
        return;
    }
    target->Post([objectName = std::move(objectName), methodName = std::move(methodName),
                  message = std::move(message)] { Deliver(objectName, methodName, message); });
}

void JavaMessages::Deliver(std::string_view objectName, std::string_view methodName,
                           const std::string& message)
{
    Engine::HeadlessEngine* engine = Engine::HeadlessEngine::Current();
    Engine::GameObject* target = nullptr;
    if (engine != nullptr)
    {
        for (Engine::GameObject* object : engine->GameObjects())
        {
            if (object->Name() == objectName)
            {
                target = object;
                break;
            }
        }
    }
    bool received = false;
    if (target != nullptr)
    {
        for (IJavaMessageReceiver* receiver : target->GetComponents<IJavaMessageReceiver>())
        {
            try
            {
                received = receiver->ReceiveJavaMessage(methodName, message) || received;
            }
            catch (...)
            {
                received = true;
                Engine::Console::LogException(std::current_exception());
            }
        }
    }
    if (!received)
    {
        Engine::Console::LogWarning("a Java message to " + Quoted(objectName, methodName) +
                                    " has no receiver");
    }
}

}  // namespace Vyr::Java
