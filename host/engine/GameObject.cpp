/*
 * Takes ownership of a component, queues it for its start and wakes it; a throwing `Awake` is
 * logged and the component stays attached.
 */
#include "host/engine/GameObject.h"

#include <exception>

#include "host/engine/Console.h"
#include "host/engine/HeadlessEngine.h"

namespace Vyr::Engine
{

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<ScriptComponent> component)
{
    component->owner = this;
    ScriptComponent& added = *component;
    components.push_back(std::move(component));
    // Enlisted before `Awake`, so components that `Awake` adds start after this one.
    host->Enlist(added);
    try
    {
        added.Awake();
    }
    catch (...)
    {
        Console::LogException(std::current_exception());
    }
}

}  // namespace Vyr::Engine
