#pragma once

#include <string>

#include "core/ISingleton.h"
#include "core/errors/Exception.h"
#include "core/reflection/TypeName.h"

namespace Vyr
{

/// Base of a process-wide service T (`class Logger : public Singleton<Logger>`). The frame loop
/// owns the object; `Instance()` only finds it. The instance pointer is a template static with
/// default visibility, so every module of the process sees the same one.
template <typename T>
class Singleton : public ISingleton
{
public:
    /// The registered instance, or null before registration and after destruction.
    [[nodiscard]] static T* Instance() noexcept { return instance; }

    void Register() final
    {
        if (instance != nullptr)
        {
            throw Exception("singleton register twice! " + std::string(SimpleTypeName<T>()));
        }
        instance = static_cast<T*>(this);
    }

    void Destroy() final
    {
        if (isDisposed)
        {
            return;
        }
        isDisposed = true;
        // Only the registered object gives up the instance slot: destroying a stray object of T
        // (one whose registration was refused) must not tear down the service that is in force.
        Dispose();
        if (instance == this)
        {
            instance = nullptr;
        }
    }

    [[nodiscard]] bool IsDisposed() const final { return isDisposed; }

    void Dispose() override {}

protected:
    Singleton() = default;
    ~Singleton() override
    {
        if (instance == this)
        {
            instance = nullptr;
        }
    }

private:
    bool isDisposed = false;
    inline static T* instance = nullptr;
};

}  // namespace Vyr
