#pragma once

namespace Vyr::Engine
{

class GameObject;

/// The base of the engine's script components. The engine calls, on the main thread: `Awake`
/// once when the component is added to its object (the owner is set by then), `Start`
/// once before the component's first update (in the frame after it was added), `Update` every
/// frame, `LateUpdate` every frame after all updates, `OnApplicationQuit` when the application
/// quits, and `OnDestroy` when its object is destroyed. An exception from a callback goes to the
/// engine console; the other components still run.
class ScriptComponent
{
public:
    ScriptComponent() = default;
    ScriptComponent(const ScriptComponent&) = delete;
    ScriptComponent& operator=(const ScriptComponent&) = delete;
    ScriptComponent(ScriptComponent&&) = delete;
    ScriptComponent& operator=(ScriptComponent&&) = delete;
    virtual ~ScriptComponent() = default;

    /// The object the component is on.
    [[nodiscard]] GameObject& Owner() const noexcept { return *owner; }

protected:
    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnApplicationQuit() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class HeadlessEngine;

    GameObject* owner = nullptr;
    bool started = false;
};

}  // namespace Vyr::Engine
