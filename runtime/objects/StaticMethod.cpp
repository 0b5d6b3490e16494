#include "runtime/objects/StaticMethod.h"

#include <string>
#include <utility>

#include "core/errors/Exception.h"
#include "core/reflection/TypeInfo.h"

namespace Vyr
{

namespace
{

const StaticMethodInfo& Find(const Assembly& assembly, std::string_view typeName, std::string_view methodName)
{
    const TypeInfo* type = assembly.GetType(typeName);
    if (type == nullptr)
    {
        throw ArgumentException("type " + std::string(typeName) + " not found in assembly " +
                                std::string(assembly.Name()));
    }
    const auto methods = type->FindStaticMethods(methodName);
    if (methods.empty())
    {
        throw ArgumentException("static method " + std::string(methodName) + " not found in type " +
                                std::string(typeName));
    }
    if (methods.size() > 1)
    {
        throw InvalidOperationException("Ambiguous match found: " + std::string(typeName) + "." +
                                        std::string(methodName));
    }
    return *methods.front();
}

}  // namespace

StaticMethod::StaticMethod(const Assembly& assembly, std::string_view typeName, std::string_view methodName)
    : methodInfo(&Find(assembly, typeName, methodName)), param(methodInfo->Arity())
{
}

void StaticMethod::RequireArguments(std::size_t count) const
{
    if (count != param.size())
    {
        throw ArgumentException("static method " + std::string(methodInfo->Name()) + " takes " +
                                std::to_string(param.size()) + " arguments, not " + std::to_string(count));
    }
}

std::any StaticMethod::Call()
{
    std::any result;
    try
    {
        result = methodInfo->Invoke(param);
    }
    catch (...)
    {
        ClearArguments();
        throw;
    }
    ClearArguments();
    return result;
}

void StaticMethod::ClearArguments() noexcept
{
    for (std::any& argument : param)
    {
        argument.reset();
    }
}

std::any StaticMethod::Run()
{
    RequireArguments(0);
    return Call();
}

std::any StaticMethod::Run(std::any a)
{
    RequireArguments(1);
    param[0] = std::move(a);
    return Call();
}

std::any StaticMethod::Run(std::any a, std::any b)
{
    RequireArguments(2);
    param[0] = std::move(a);
    param[1] = std::move(b);
    return Call();
}

std::any StaticMethod::Run(std::any a, std::any b, std::any c)
{
    RequireArguments(3);
    param[0] = std::move(a);
    param[1] = std::move(b);
    param[2] = std::move(c);
    return Call();
}

}  // namespace Vyr
