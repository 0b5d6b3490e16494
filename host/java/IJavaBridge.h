#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "host/java/JavaArg.h"
#include "host/java/JavaException.h"
#include "host/java/JavaRef.h"
#include "host/java/JavaType.h"
#include "host/java/JavaValue.h"

namespace Vyr::Java
{

/// The way into the application's Java side: find a class, make an object, call static and
/// instance methods, read static fields and array elements. Methods are found by name and by the
/// descriptor the arguments and the asked-for result make, so the C++ types chosen must match
/// the Java declaration (a Java `int` parameter takes an `std::int32_t`).
///
/// Class names are binary names with dots ("com.velmor.game.PlatManager",
/// "android.os.Debug$MemoryInfo"). Every object or class handed out is a `JavaRef` the caller
/// owns and that releases itself. A Java exception thrown by a call (a missing class or method
/// included) is cleared on the Java side and thrown here as a `JavaException` carrying the Java
/// class and message. Strings cross as UTF-16, so every character survives the trip.
///
/// The process's bridge is installed with `JavaBridge::Install` and found with
/// `JavaBridge::Current` (host/java/JavaBridge.h).
class IJavaBridge
{
public:
    IJavaBridge() = default;
    IJavaBridge(const IJavaBridge&) = delete;
    IJavaBridge& operator=(const IJavaBridge&) = delete;
    IJavaBridge(IJavaBridge&&) = delete;
    IJavaBridge& operator=(IJavaBridge&&) = delete;
    virtual ~IJavaBridge() = default;

    /// The class; a missing one throws (java.lang.NoClassDefFoundError or ClassNotFoundException).
    [[nodiscard]] virtual JavaRef FindClass(std::string_view className) = 0;
    /// The class of `object`.
    [[nodiscard]] virtual JavaRef GetObjectClass(const JavaRef& object) = 0;
    /// A new instance through the constructor that takes `args`.
    [[nodiscard]] virtual JavaRef NewObject(const JavaRef& javaClass, JavaArgs args) = 0;
    /// Calls the static method `method` of `javaClass`, asking for a result of type `result`.
    [[nodiscard]] virtual JavaValue CallStaticMethod(const JavaRef& javaClass, std::string_view method,
                                                     const JavaType& result, JavaArgs args) = 0;
    /// Calls the instance method `method` of `object` (found on the object's own class).
    [[nodiscard]] virtual JavaValue CallMethod(const JavaRef& object, std::string_view method,
                                               const JavaType& result, JavaArgs args) = 0;
    /// Reads the static field `field` of `javaClass`.
    [[nodiscard]] virtual JavaValue GetStaticField(const JavaRef& javaClass, std::string_view field,
                                                   const JavaType& type) = 0;
    /// The length of a Java array of objects.
    [[nodiscard]] virtual std::int32_t GetArrayLength(const JavaRef& array) = 0;
    /// Element `index` of a Java array of objects; an index outside it throws
    /// (java.lang.ArrayIndexOutOfBoundsException).
    [[nodiscard]] virtual JavaRef GetArrayElement(const JavaRef& array, std::int32_t index) = 0;
    /// Gives one reference back; `JavaRef` calls it, once per reference it holds.
    virtual void ReleaseReference(JavaHandle handle) noexcept = 0;

    // Typed forms of the calls: T is void, bool, std::int32_t, std::int64_t, float, std::string
    // (null reads as ""), std::optional<std::string>, std::vector<std::int32_t> or
    // std::optional<std::vector<std::uint8_t>>. Objects come through the *Object forms.

    template <JavaResultType T = void>
    T CallStatic(const JavaRef& javaClass, std::string_view method, std::initializer_list<JavaArg> args = {})
    {
        return JavaResult<T>::From(
            CallStaticMethod(javaClass, method, JavaType::Of(JavaResult<T>::Kind), args));
    }
    template <JavaResultType T = void>
    T Call(const JavaRef& object, std::string_view method, std::initializer_list<JavaArg> args = {})
    {
        return JavaResult<T>::From(CallMethod(object, method, JavaType::Of(JavaResult<T>::Kind), args));
    }
    template <JavaResultType T>
    [[nodiscard]] T GetStatic(const JavaRef& javaClass, std::string_view field)
    {
        return JavaResult<T>::From(GetStaticField(javaClass, field, JavaType::Of(JavaResult<T>::Kind)));
    }

    /// A static method whose result is an object declared as `resultClass`; null comes back as a
    /// null `JavaRef`.
    [[nodiscard]] JavaRef CallStaticObject(const JavaRef& javaClass, std::string_view method,
                                           std::string_view resultClass,
                                           std::initializer_list<JavaArg> args = {})
    {
        return TakeObject(CallStaticMethod(javaClass, method, JavaType::Object(resultClass), args));
    }
    [[nodiscard]] JavaRef CallObject(const JavaRef& object, std::string_view method,
                                     std::string_view resultClass, std::initializer_list<JavaArg> args = {})
    {
        return TakeObject(CallMethod(object, method, JavaType::Object(resultClass), args));
    }
    [[nodiscard]] JavaRef GetStaticObject(const JavaRef& javaClass, std::string_view field,
                                          std::string_view fieldClass)
    {
        return TakeObject(GetStaticField(javaClass, field, JavaType::Object(fieldClass)));
    }
    /// A new instance of the class named `className`.
    [[nodiscard]] JavaRef New(std::string_view className, std::initializer_list<JavaArg> args = {})
    {
        const JavaRef javaClass = FindClass(className);
        return NewObject(javaClass, args);
    }

private:
    [[nodiscard]] static JavaRef TakeObject(JavaValue&& value);
};

}  // namespace Vyr::Java
