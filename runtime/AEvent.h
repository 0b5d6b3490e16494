#pragma once

#include <exception>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "core/Log.h"
#include "core/Object.h"
#include "runtime/IEvent.h"
#include "tasks/VyrTask.h"

namespace Vyr
{

class Scene;

/// The base of an event handler for published values of type A. Game code writes `Run`; the
/// event system calls `Handle`, which never fails: whatever `Run` throws, at once or later
/// through its task, is written at fatal level and the returned task still succeeds.
template <typename A>
class AEvent : public Object, public IEvent
{
public:
    [[nodiscard]] std::type_index Type() const final { return typeid(A); }

    /// A coroutine: it takes its arguments by value and touches nothing of the handler after
    /// `Run` was started, so a reload may drop the handler while the run is still suspended.
    VyrTask Handle(Scene* scene, A a)
    {
        try
        {
            co_await Run(scene, std::move(a));
        }
        catch (...)
        {
            Log::Fatal(std::current_exception());
        }
    }

protected:
    virtual VyrTask Run(Scene* scene, A a) = 0;
};

}  // namespace Vyr
