/*
 * Turns a runtime type into readable text: a registered type answers with its registry name,
 * otherwise the C++ name is demangled, then shortened or dotted.
 */
#include "runtime/entities/EntityTypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "core/reflection/TypeRegistry.h"

namespace Vyr
{
namespace
{

std::string Demangled(std::type_index type)
{
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so free has to release it.
    const std::unique_ptr<char, decltype(&std::free)> text(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && text ? std::string(text.get()) : std::string(type.name());
}

}  // namespace

std::string SimpleTypeNameOf(std::type_index type)
{
    if (const TypeInfo* info = TypeRegistry::Instance().Find(type))
    {
        return std::string(info->Name());
    }
    std::string name = Demangled(type);
    // The scope search stops at the first '<', which keeps template arguments whole:
    // Vyr::Box<Vyr::Unit> gives Box<Vyr::Unit>.
    const auto templateStart = name.find('<');
    const auto lastScope = name.rfind("::", templateStart);
    return lastScope == std::string::npos ? name : name.substr(lastScope + 2);
}

std::string FullTypeNameOf(std::type_index type)
{
    if (const TypeInfo* info = TypeRegistry::Instance().Find(type))
    {
        return std::string(info->FullName());
    }
    std::string name = Demangled(type);
    // Scopes inside template arguments are replaced too: Vyr::Box<Vyr::Unit> becomes
    // Vyr.Box<Vyr.Unit>.
    for (auto scope = name.find("::"); scope != std::string::npos; scope = name.find("::", scope + 1))
    {
        name.replace(scope, 2, ".");
    }
    return name;
}

}  // namespace Vyr
