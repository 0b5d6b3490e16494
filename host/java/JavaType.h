#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Vyr::Java
{

/// The kinds of Java values that cross the bridge, as arguments, results and fields.
enum class JavaKind : std::uint8_t
{
    Void,
    Boolean,
    Int,
    Long,
    Float,
    String,
    Object,
    IntArray,
    ByteArray,
};

/// A Java type as a method descriptor needs it: the kind, and for objects the class.
struct JavaType
{
    JavaKind Kind = JavaKind::Void;
    /// Objects only: the binary class name with dots ("android.app.Activity",
    /// "android.os.Debug$MemoryInfo"), or an array descriptor ("[Landroid.os.Debug$MemoryInfo;").
    std::string ClassName;

    [[nodiscard]] static JavaType Of(JavaKind kind) { return JavaType{kind, {}}; }
    [[nodiscard]] static JavaType Object(std::string_view className)
    {
        return JavaType{JavaKind::Object, std::string(className)};
    }

    /// As Java source writes it: "int", "java.lang.String", "android.os.Debug$MemoryInfo[]".
    [[nodiscard]] std::string ToString() const;

    friend bool operator==(const JavaType&, const JavaType&) = default;
};

}  // namespace Vyr::Java
