#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/engine/ScriptComponent.h"

namespace Vyr::Engine
{

class HeadlessEngine;

/// An object of the engine's scene: a name and the script components on it. The engine owns it;
/// `HeadlessEngine::CreateGameObject` makes one and `HeadlessEngine::Destroy` ends it.
class GameObject
{
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    GameObject(GameObject&&) = delete;
    GameObject& operator=(GameObject&&) = delete;
    ~GameObject();

    [[nodiscard]] const std::string& Name() const noexcept { return name; }
    [[nodiscard]] HeadlessEngine& Host() const noexcept { return *host; }
    /// Whether the object survives scene loads (`HeadlessEngine::DontDestroyOnLoad`).
    [[nodiscard]] bool SurvivesSceneLoads() const noexcept { return survivesSceneLoads; }
    [[nodiscard]] bool IsDestroyed() const noexcept { return destroyed; }
    /// An inactive object's components get no callback but `OnDestroy`; those added to it start
    /// in the first frame after it is activated. Objects are active when made.
    [[nodiscard]] bool ActiveSelf() const noexcept { return active; }
    void SetActive(bool value) noexcept { active = value; }

    /// Adds a component: its `Awake` runs at once, its `Start` before its first update, in the
    /// next frame.
    template <std::derived_from<ScriptComponent> T, typename... Args>
    T& AddComponent(Args&&... args)
    {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component));
        return added;
    }

    /// The first component of type T (or derived from it), or null.
    template <std::derived_from<ScriptComponent> T>
    [[nodiscard]] T* GetComponent() const noexcept
    {
        for (const auto& component : components)
        {
            if (auto* found = dynamic_cast<T*>(component.get()))
            {
                return found;
            }
        }
        return nullptr;
    }

    /// Every component that is a T (a component class or an interface it implements), in the
    /// order they were added.
    template <typename T>
    [[nodiscard]] std::vector<T*> GetComponents() const
    {
        std::vector<T*> found;
        for (const auto& component : components)
        {
            if (auto* match = dynamic_cast<T*>(component.get()))
            {
                found.push_back(match);
            }
        }
        return found;
    }

private:
    friend class HeadlessEngine;
    GameObject(HeadlessEngine& host, std::string name) : host(&host), name(std::move(name)) {}

    void Attach(std::unique_ptr<ScriptComponent> component);

    HeadlessEngine* host;
    std::string name;
    std::vector<std::unique_ptr<ScriptComponent>> components;
    bool survivesSceneLoads = false;
    bool destroyed = false;
    bool active = true;
};

}  // namespace Vyr::Engine
