#pragma once

#include <any>
#include <concepts>

#include "runtime/events/AInvokeHandler.h"
#include "runtime/timers/TimerCallback.h"

namespace Vyr
{

/// Base of timer handlers: an invoke handler of `TimerCallback`, registered with
/// `InvokeAttribute(type)` under the invoke type its timers name. `Run` receives the timer's
/// argument as a T, or an empty T (a null pointer, say) when the timer was made with an argument
/// of another type.
template <typename T>
requires std::default_initializable<T> && std::copy_constructible<T>
class ATimer : public AInvokeHandler<TimerCallback>
{
public:
    void Handle(TimerCallback a) override
    {
        if (const T* args = std::any_cast<T>(&a.Args))
        {
            Run(*args);
        }
        else
        {
            Run(T{});
        }
    }

protected:
    virtual void Run(T t) = 0;
};

}  // namespace Vyr
