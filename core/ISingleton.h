#pragma once

namespace Vyr
{

/// What the frame loop needs of every process-wide service.
class ISingleton
{
public:
    ISingleton() = default;
    ISingleton(const ISingleton&) = delete;
    ISingleton& operator=(const ISingleton&) = delete;
    ISingleton(ISingleton&&) = delete;
    ISingleton& operator=(ISingleton&&) = delete;
    virtual ~ISingleton() = default;

    /// Makes this object its class's one instance; a second registration throws.
    virtual void Register() = 0;
    /// Disposes the service once and unregisters it; later calls do nothing.
    virtual void Destroy() = 0;
    [[nodiscard]] virtual bool IsDisposed() const = 0;
    /// Releases what the service holds; called by Destroy, never by Register.
    virtual void Dispose() = 0;
};

/// Called once by the frame loop right after registration.
class ISingletonAwake
{
public:
    virtual ~ISingletonAwake() = default;
    virtual void Awake() = 0;
};

/// Called once per frame by the frame loop.
class ISingletonUpdate
{
public:
    virtual ~ISingletonUpdate() = default;
    virtual void Update() = 0;
};

/// Called once per frame, after all updates, by the frame loop.
class ISingletonLateUpdate
{
public:
    virtual ~ISingletonLateUpdate() = default;
    virtual void LateUpdate() = 0;
};

}  // namespace Vyr
