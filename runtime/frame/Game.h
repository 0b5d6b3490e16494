#pragma once

#include <concepts>
#include <memory>

#include "core/ISingleton.h"
#include "tasks/VyrTask.h"

namespace Vyr
{

/// The process-wide registry of singletons and the frame loop that drives them. The entry
/// component registers the services at start-up and forwards the engine's callbacks: `Update` each
/// frame, `LateUpdate` then `FrameFinishUpdate` late in the frame, `Close` at quit.
///
/// Singletons are updated in registration order, once per pass; one registered during a pass is
/// first updated in the next frame; one that throws is logged and keeps its place; a disposed one
/// leaves the queues at its turn. `Close` destroys them in reverse order of registration.
/// Main thread only.
class Game
{
public:
    Game() = delete;

    /// Creates a T, registers it and returns it.
    template <std::derived_from<ISingleton> T>
    requires std::default_initializable<T>
    static T& AddSingleton()
    {
        auto singleton = std::make_unique<T>();
        T& added = *singleton;
        AddSingleton(std::move(singleton));
        return added;
    }

    /// Registers `singleton`: refuses a second one of its run-time type ("already exist singleton:
    /// " and the simple type name), then registers it, awakes it and queues it for the updates it
    /// has. When registration or awake throws, the singleton is in none of the tables and the
    /// exception reaches the caller.
    static void AddSingleton(std::unique_ptr<ISingleton> singleton);

    static void Update();
    static void LateUpdate();

    /// Completes the end-of-frame waits queued before this call, in the order they were queued; a
    /// wait queued while they resume is served at the next frame's end. When a resumed awaiter
    /// throws, the exception leaves at once and the waits not yet completed stay queued.
    static void FrameFinishUpdate();

    /// A pooled task that completes at the next `FrameFinishUpdate`: awaited during a frame, the
    /// awaiter resumes after that frame's late updates.
    [[nodiscard]] static VyrTask WaitFrameFinish();

    /// Destroys every singleton in reverse order of registration, even past one whose `Destroy`
    /// throws (each failure is logged), empties the update queues and abandons the end-of-frame
    /// waits. Afterwards the registry is as new: this is also how tests reset it.
    static void Close();
};

}  // namespace Vyr
