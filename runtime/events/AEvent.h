#pragma once

#include <exception>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "core/Object.h"
#include "runtime/events/IEvent.h"
#include "tasks/AwaiterStatus.h"
#include "tasks/VyrTask.h"

namespace Vyr
{

class Scene;

namespace Detail
{

/// Writes a fault of an event handler at fatal level. Out of line, so that a handler's header
/// does not pull in the logger.
void LogEventFault(const std::exception_ptr& exception);

}  // namespace Detail

/// The base of an event handler for published values of type A. Game code writes `Run`; the
/// event system calls `Handle`, which never fails: whatever `Run` throws, at once or later
/// through its task, is written at fatal level and the returned task still succeeds.
template <typename A>
class AEvent : public Object, public IEvent
{
public:
    [[nodiscard]] std::type_index Type() const final { return typeid(A); }

    /// Never fails: whatever `Run` throws, at once or later through its task, is written at
    /// fatal level. A run that finished at once costs no further coroutine.
    VyrTask Handle(Scene* scene, A a)
    {
        bool threw = false;
        VyrTask running = RunLogged(scene, std::move(a), threw);
        if (threw)
        {
            return Succeeded();
        }
        // One look at the task: succeeded means completed.
        if (running.Status() == AwaiterStatus::Succeeded)
        {
            return running;
        }
        return Guard(std::move(running));
    }

protected:
    virtual VyrTask Run(Scene* scene, A a) = 0;

private:
    // `Run`, with what it throws at once written at fatal level and `threw` set. Returning the
    // call's task straight from the try block lets it land where the caller keeps it.
    VyrTask RunLogged(Scene* scene, A&& a, bool& threw)
    {
        try
        {
            return Run(scene, std::move(a));
        }
        catch (...)
        {
            Detail::LogEventFault(std::current_exception());
            threw = true;
            return {};
        }
    }

    // A static coroutine taking the task by value: it keeps nothing of the handler, so a reload
    // may drop the handler while the run is still suspended.
    static VyrTask Guard(VyrTask running)
    {
        try
        {
            co_await running;
        }
        catch (...)
        {
            Detail::LogEventFault(std::current_exception());
        }
    }

    static VyrTask Succeeded()
    {
        VyrTask done = VyrTask::Create(true);
        done.SetResult();
        return done;
    }
};

}  // namespace Vyr
