#pragma once

// Marker interfaces an entity class implements to ask for system calls. They have no operations
// and no state: an empty base costs nothing. The tree itself tests only IDestroy, IAddComponent,
// IGetComponent and ISerializeToEntity; every other dispatch goes by the systems registered for
// the entity's runtime type.

namespace Vyr
{

/// Awake systems with these argument types (`IAwake<>` for none, up to four).
template <typename... A>
class IAwake
{
    static_assert(sizeof...(A) <= 4, "awake takes at most four arguments");
};

/// Asynchronous awake systems with these argument types.
template <typename... A>
class IAwakeAsync
{
    static_assert(sizeof...(A) <= 4, "awake takes at most four arguments");
};

class IUpdate
{
};

class ILateUpdate
{
};

class ILoad
{
};

/// Dispose runs the entity's destroy systems only when it implements this.
class IDestroy
{
};

class IDeserialize
{
};

/// The owner's add-component systems run only when the owner implements this.
class IAddComponent
{
};

/// The owner's get-component systems run only when the owner implements this.
class IGetComponent
{
};

/// Only children and components that implement this are serialised with their parent.
class ISerializeToEntity
{
};

/// Kept for game code; the framework never tests it.
class ITransfer
{
};

}  // namespace Vyr
