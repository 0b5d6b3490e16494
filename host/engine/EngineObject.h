#pragma once

#include <string>
#include <utility>

namespace Vyr::Engine
{

/// The base of what the engine loads by name: text assets, textures, data assets. Bundles and
/// resource loads hand them out as `std::shared_ptr<EngineObject>`; the caller casts to the kind
/// it expects.
class EngineObject
{
public:
    EngineObject(const EngineObject&) = default;
    EngineObject& operator=(const EngineObject&) = default;
    EngineObject(EngineObject&&) = default;
    EngineObject& operator=(EngineObject&&) = default;
    virtual ~EngineObject() = default;

    [[nodiscard]] const std::string& Name() const noexcept { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

protected:
    EngineObject() = default;

private:
    std::string name_;
};

/// A data asset: an object of settings made in the engine's editor.
class ScriptableObject : public EngineObject
{
};

}  // namespace Vyr::Engine
