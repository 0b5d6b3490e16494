#pragma once

#include <string>
#include <string_view>

#include "core/errors/Exception.h"

namespace Vyr::Java
{

/// A Java exception that reached the bridge, raised on the C++ side: the Java class
/// ("java.lang.NoSuchMethodError") and its message. The text reads as Java prints a throwable:
/// "java.lang.IllegalStateException: message".
class JavaException : public Exception
{
public:
    JavaException(std::string javaClass, std::string javaMessage);

    [[nodiscard]] std::string_view TypeName() const noexcept override { return "Vyr.JavaException"; }

    [[nodiscard]] const std::string& JavaClass() const noexcept { return javaClass_; }
    /// The Java message; empty where the throwable had none.
    [[nodiscard]] const std::string& JavaMessage() const noexcept { return javaMessage_; }

private:
    std::string javaClass_;
    std::string javaMessage_;
};

}  // namespace Vyr::Java
