#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "host/ui/Component.h"
#include "host/ui/PackageData.h"

namespace Vyr::Ui
{

/// A loaded UI package: the components its data file describes, made on demand. What it makes
/// belongs to the caller and outlives the package.
class Package
{
public:
    /// `path` is what the package was added by ("UI/Start").
    Package(std::string path, PackageData data);

    [[nodiscard]] const std::string& Name() const noexcept { return data_.Name; }
    [[nodiscard]] const std::string& Path() const noexcept { return path_; }
    [[nodiscard]] const PackageData& Data() const noexcept { return data_; }

    /// A new component as the package describes it, named after it; throws KeyNotFoundException
    /// for a component the package does not describe.
    [[nodiscard]] std::shared_ptr<Component> Create(std::string_view component) const;

private:
    [[nodiscard]] std::shared_ptr<Component> Build(const ComponentData& data, std::string name) const;
    [[nodiscard]] std::shared_ptr<Element> BuildChild(const ChildData& data) const;

    std::string path_;
    PackageData data_;
};

}  // namespace Vyr::Ui
