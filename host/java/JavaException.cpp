#include "host/java/JavaException.h"

#include <utility>

namespace Vyr::Java
{
namespace
{

std::string Describe(const std::string& javaClass, const std::string& javaMessage)
{
    return javaMessage.empty() ? javaClass : javaClass + ": " + javaMessage;
}

}  // namespace

JavaException::JavaException(std::string javaClass, std::string javaMessage)
    : Exception(Describe(javaClass, javaMessage)),
      javaClass_(std::move(javaClass)),
      javaMessage_(std::move(javaMessage))
{
}

}  // namespace Vyr::Java
