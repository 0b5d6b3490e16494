#pragma once

#include <any>
#include <cstddef>
#include <string_view>
#include <vector>

#include "core/reflection/Assembly.h"
#include "core/reflection/StaticMethodInfo.h"
#include "runtime/objects/IStaticMethod.h"

namespace Vyr
{

/// A public static method of a type in a loaded module, found through the type registry by the
/// type's full name ("Vyr.Entry") and the method's name. The code loader reaches the hot-update
/// entry this way.
class StaticMethod final : public IStaticMethod
{
public:
    /// Throws `ArgumentException` when the module has no such type, or the type no such method,
    /// and `InvalidOperationException` when the name is ambiguous (more than one overload).
    StaticMethod(const Assembly& assembly, std::string_view typeName, std::string_view methodName);

    /// The method's number of parameters: each `Run` passes exactly that many arguments and
    /// refuses any other count with `ArgumentException`, so no call sees another's arguments.
    [[nodiscard]] std::size_t ParameterCount() const noexcept { return param.size(); }

    std::any Run() override;
    std::any Run(std::any a) override;
    std::any Run(std::any a, std::any b) override;
    std::any Run(std::any a, std::any b, std::any c) override;

private:
    void RequireArguments(std::size_t count) const;
    std::any Call();
    void ClearArguments() noexcept;

    const StaticMethodInfo* methodInfo;
    // The arguments of the call in progress, reused by every call; cleared after each so that
    // nothing passed stays alive inside the binding.
    std::vector<std::any> param;
};

}  // namespace Vyr
