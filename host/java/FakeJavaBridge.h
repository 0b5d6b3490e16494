#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "host/java/IJavaBridge.h"

namespace Vyr::Java
{

/// A Java bridge for unit tests: it records every call and answers from a script. Any class is
/// found, any method exists; a member without a script answers with its kind's default (false,
/// 0, null). Objects are fake: each has a class name and a number, and references to them are
/// counted, so a test can check that every reference handed out was released. Safe from any
/// thread; answers run outside its lock and may call the fake.
class FakeJavaBridge final : public IJavaBridge
{
public:
    /// The member name under which constructors and class lookups are scripted and recorded.
    static constexpr std::string_view Constructor = "<init>";
    static constexpr std::string_view ClassLookup = "<class>";

    enum class CallKind : std::uint8_t
    {
        FindClass,
        GetObjectClass,
        NewObject,
        CallStatic,
        Call,
        GetStaticField,
        GetArrayLength,
        GetArrayElement,
    };

    /// An argument as the fake received it, copied.
    struct Argument
    {
        /// An object argument: the fake object's number (0 for null) and the declared class.
        struct ObjectValue
        {
            std::uint64_t Object = 0;
            std::string ClassName;
            friend bool operator==(const ObjectValue&, const ObjectValue&) = default;
        };
        std::variant<bool, std::int32_t, std::int64_t, float, std::string, ObjectValue,
                     std::vector<std::int32_t>>
            Value;

        /// As Java source writes a literal: "text" quoted, 3, 3L, 1.5f, true, null,
        /// android.app.Activity#2, {1, 2}.
        [[nodiscard]] std::string ToString() const;
        friend bool operator==(const Argument&, const Argument&) = default;
    };

    struct RecordedCall
    {
        CallKind Kind = CallKind::CallStatic;
        /// The class called, or for instance calls the class of the object.
        std::string ClassName;
        /// The method or field; `Constructor`, `ClassLookup`, or "[]" for array reads.
        std::string Member;
        /// The object of an instance call or array read; 0 otherwise.
        std::uint64_t Object = 0;
        std::vector<Argument> Args;
        JavaType Result;

        /// One line: "com.velmor.game.PlatManager.Pay(\"x\")" for a static call,
        /// "com.velmor.game.PlatManager#3.Pay(\"x\")" for an instance call, "new
        /// com.velmor.game.PlatManager()", "class com.velmor.game.PlatManager",
        /// "com.velmor.engine.EnginePlayer.currentActivity" for a field, "android.os.Debug$MemoryInfo[]#4[0]"
        /// for an array element and "android.os.Debug$MemoryInfo[]#4.length".
        [[nodiscard]] std::string ToString() const;
    };

    /// What a scripted member answers: a value of the kind asked for (`call.Result`), or an
    /// exception (a `JavaException` stands for one thrown in Java).
    using Answer = std::function<JavaValue(const RecordedCall& call)>;

    FakeJavaBridge() = default;
    FakeJavaBridge(const FakeJavaBridge&) = delete;
    FakeJavaBridge& operator=(const FakeJavaBridge&) = delete;
    FakeJavaBridge(FakeJavaBridge&&) = delete;
    FakeJavaBridge& operator=(FakeJavaBridge&&) = delete;
    ~FakeJavaBridge() override = default;

    /// Scripts `member` of `className` (static or instance method, static field, constructor or
    /// class lookup); a later script of the same member replaces it.
    void OnCall(std::string className, std::string member, Answer answer);
    /// Scripts a member that always answers `value` (a bool, an integer, a string, ...).
    template <typename T>
    void Returns(std::string className, std::string member, T value)
    {
        OnCall(std::move(className), std::move(member),
               [value = std::move(value)](const RecordedCall& /*call*/) { return JavaValue(value); });
    }
    /// Scripts a member that throws the Java exception `javaClass` with `message`.
    void Throws(std::string className, std::string member, std::string javaClass, std::string message);
    /// Scripts a member that answers a new reference to `object` each time (a static field
    /// holding an activity, a getter returning the same object).
    void ReturnsObject(std::string className, std::string member, std::uint64_t object);

    /// A new fake object of `className`, for answers to hand out; the fake keeps it alive.
    [[nodiscard]] JavaRef NewFakeObject(std::string className);
    /// A new fake array of objects of `elementClass`, holding the given objects.
    [[nodiscard]] JavaRef NewFakeArray(std::string_view elementClass,
                                       const std::vector<std::uint64_t>& elements);
    /// The fake object's number behind a reference (0 for null).
    [[nodiscard]] std::uint64_t ObjectOf(const JavaRef& reference) const;
    [[nodiscard]] std::uint64_t ObjectOf(JavaHandle handle) const;

    [[nodiscard]] std::vector<RecordedCall> Calls() const;
    /// `RecordedCall::ToString` of the calls of the given kinds (method calls and constructors
    /// when none are given), in order.
    [[nodiscard]] std::vector<std::string> CallTexts(std::vector<CallKind> kinds = {}) const;
    void ClearCalls();
    /// References handed out and not yet released (the fake's own keep-alive ones not counted).
    [[nodiscard]] std::size_t OpenReferences() const;

    [[nodiscard]] JavaRef FindClass(std::string_view className) override;
    [[nodiscard]] JavaRef GetObjectClass(const JavaRef& object) override;
    [[nodiscard]] JavaRef NewObject(const JavaRef& javaClass, JavaArgs args) override;
    [[nodiscard]] JavaValue CallStaticMethod(const JavaRef& javaClass, std::string_view method,
                                             const JavaType& result, JavaArgs args) override;
    [[nodiscard]] JavaValue CallMethod(const JavaRef& object, std::string_view method, const JavaType& result,
                                       JavaArgs args) override;
    [[nodiscard]] JavaValue GetStaticField(const JavaRef& javaClass, std::string_view field,
                                           const JavaType& type) override;
    [[nodiscard]] std::int32_t GetArrayLength(const JavaRef& array) override;
    [[nodiscard]] JavaRef GetArrayElement(const JavaRef& array, std::int32_t index) override;
    void ReleaseReference(JavaHandle handle) noexcept override;

private:
    struct FakeObject
    {
        std::string ClassName;
        bool IsClass = false;
        std::vector<std::uint64_t> Elements;
    };

    [[nodiscard]] JavaValue Dispatch(const RecordedCall& call);
    [[nodiscard]] JavaRef Reference(std::uint64_t object);
    [[nodiscard]] JavaRef ClassObject(std::string_view className);
    [[nodiscard]] const FakeObject& Target(JavaHandle handle, std::uint64_t& number) const;
    [[nodiscard]] std::vector<Argument> Copy(JavaArgs args) const;
    [[nodiscard]] std::uint64_t NewObjectLocked(FakeObject object);

    mutable std::mutex mutex;
    std::map<std::pair<std::string, std::string>, Answer> answers;
    std::vector<RecordedCall> calls;
    std::map<std::uint64_t, FakeObject> objects;
    /// Reference number → object number.
    std::map<std::uint64_t, std::uint64_t> references;
    std::uint64_t lastObject = 0;
    std::uint64_t lastReference = 0;
};

}  // namespace Vyr::Java
