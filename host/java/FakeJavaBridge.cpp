#include "host/java/FakeJavaBridge.h"

#include <algorithm>

#include "core/errors/Exception.h"
#include "core/text/Format.h"

namespace Vyr::Java
{
namespace
{

using RecordedCall = FakeJavaBridge::RecordedCall;
using CallKind = FakeJavaBridge::CallKind;

RecordedCall Record(CallKind kind, std::string className, std::string member, JavaType result,
                    std::uint64_t object = 0, std::vector<FakeJavaBridge::Argument> args = {})
{
    RecordedCall call;
    call.Kind = kind;
    call.ClassName = std::move(className);
    call.Member = std::move(member);
    call.Object = object;
    call.Args = std::move(args);
    call.Result = std::move(result);
    return call;
}

std::string Join(const std::vector<FakeJavaBridge::Argument>& args)
{
    std::string text;
    for (const auto& arg : args)
    {
        if (!text.empty())
        {
            text += ", ";
        }
        text += arg.ToString();
    }
    return text;
}

}  // namespace

std::string FakeJavaBridge::Argument::ToString() const
{
    return std::visit(
        Overloaded{
            [](bool value) { return std::string(value ? "true" : "false"); },
            [](std::int32_t value) { return std::to_string(value); },
            [](std::int64_t value) { return std::to_string(value) + "L"; },
            [](float value) { return Format("{0}", value) + "f"; },
            [](const std::string& value) { return "\"" + value + "\""; },
            [](const ObjectValue& value) {
                return value.Object == 0 ? std::string("null")
                                         : value.ClassName + "#" + std::to_string(value.Object);
            },
            [](const std::vector<std::int32_t>& value)
            {
                std::string text = "{";
                for (std::size_t i = 0; i < value.size(); ++i)
                {
                    text += (i == 0 ? "" : ", ") + std::to_string(value[i]);
                }
                return text + "}";
            },
        },
        Value);
}

std::string FakeJavaBridge::RecordedCall::ToString() const
{
    std::string object = Object == 0 ? ClassName : ClassName + "#" + std::to_string(Object);
    switch (Kind)
    {
        case CallKind::FindClass:
        case CallKind::GetObjectClass:
            return "class " + ClassName;
        case CallKind::NewObject:
            return "new " + ClassName + "(" + Join(Args) + ")";
        case CallKind::CallStatic:
        case CallKind::Call:
            return object + "." + Member + "(" + Join(Args) + ")";
        case CallKind::GetStaticField:
            return ClassName + "." + Member;
        case CallKind::GetArrayLength:
            return object + ".length";
        case CallKind::GetArrayElement:
            return object + Member;
    }
    return object;
}

void FakeJavaBridge::OnCall(std::string className, std::string member, Answer answer)
{
    const std::lock_guard lock(mutex);
    answers.insert_or_assign({std::move(className), std::move(member)}, std::move(answer));
}

void FakeJavaBridge::Throws(std::string className, std::string member, std::string javaClass,
                            std::string message)
{
    OnCall(std::move(className), std::move(member),
           [javaClass = std::move(javaClass), message = std::move(message)](
               const RecordedCall& /*call*/) -> JavaValue { throw JavaException(javaClass, message); });
}

void FakeJavaBridge::ReturnsObject(std::string className, std::string member, std::uint64_t object)
{
    OnCall(std::move(className), std::move(member),
           [this, object](const RecordedCall& /*call*/) { return JavaValue(Reference(object)); });
}

JavaRef FakeJavaBridge::NewFakeObject(std::string className)
{
    std::uint64_t number = 0;
    {
        const std::lock_guard lock(mutex);
        number =
            NewObjectLocked(FakeObject{.ClassName = std::move(className), .IsClass = false, .Elements = {}});
    }
    return Reference(number);
}

JavaRef FakeJavaBridge::NewFakeArray(std::string_view elementClass,
                                     const std::vector<std::uint64_t>& elements)
{
    std::uint64_t number = 0;
    {
        const std::lock_guard lock(mutex);
        number = NewObjectLocked(FakeObject{.ClassName = JavaType::Object(elementClass).ToString() + "[]",
                                            .IsClass = false,
                                            .Elements = elements});
    }
    return Reference(number);
}

std::uint64_t FakeJavaBridge::ObjectOf(const JavaRef& reference) const
{
    return ObjectOf(reference.Handle());
}

std::uint64_t FakeJavaBridge::ObjectOf(JavaHandle handle) const
{
    if (handle == JavaHandle::Null)
    {
        return 0;
    }
    const std::lock_guard lock(mutex);
    const auto found = references.find(static_cast<std::uint64_t>(handle));
    if (found == references.end())
    {
        throw InvalidOperationException(
            "the fake Java bridge got a reference it did not hand out or that was released");
    }
    return found->second;
}

std::vector<FakeJavaBridge::RecordedCall> FakeJavaBridge::Calls() const
{
    const std::lock_guard lock(mutex);
    return calls;
}

std::vector<std::string> FakeJavaBridge::CallTexts(std::vector<CallKind> kinds) const
{
    if (kinds.empty())
    {
        kinds = {CallKind::NewObject, CallKind::CallStatic, CallKind::Call};
    }
    std::vector<std::string> texts;
    for (const RecordedCall& call : Calls())
    {
        if (std::find(kinds.begin(), kinds.end(), call.Kind) != kinds.end())
        {
            texts.push_back(call.ToString());
        }
    }
    return texts;
}

void FakeJavaBridge::ClearCalls()
{
    const std::lock_guard lock(mutex);
    calls.clear();
}

std::size_t FakeJavaBridge::OpenReferences() const
{
    const std::lock_guard lock(mutex);
    return references.size();
}

JavaRef FakeJavaBridge::FindClass(std::string_view className)
{
    JavaValue scripted = Dispatch(Record(CallKind::FindClass, std::string(className),
                                         std::string(ClassLookup), JavaType::Object("java.lang.Class")));
    if (auto* object = std::get_if<JavaRef>(&scripted))
    {
        return std::move(*object);
    }
    return ClassObject(className);
}

JavaRef FakeJavaBridge::ClassObject(std::string_view className)
{
    std::uint64_t number = 0;
    {
        const std::lock_guard lock(mutex);
        const auto found = std::find_if(
            objects.begin(), objects.end(),
            [&](const auto& entry) { return entry.second.IsClass && entry.second.ClassName == className; });
        number = found != objects.end()
                     ? found->first
                     : NewObjectLocked(
                           FakeObject{.ClassName = std::string(className), .IsClass = true, .Elements = {}});
    }
    return Reference(number);
}

JavaRef FakeJavaBridge::GetObjectClass(const JavaRef& object)
{
    std::uint64_t number = 0;
    const FakeObject& target = Target(object.Handle(), number);
    std::string className = target.ClassName;
    (void)Dispatch(Record(CallKind::GetObjectClass, className, std::string(ClassLookup),
                          JavaType::Object("java.lang.Class"), number));
    return ClassObject(className);
}

JavaRef FakeJavaBridge::NewObject(const JavaRef& javaClass, JavaArgs args)
{
    std::uint64_t classNumber = 0;
    const FakeObject& type = Target(javaClass.Handle(), classNumber);
    std::string className = type.ClassName;
    JavaValue scripted = Dispatch(Record(CallKind::NewObject, className, std::string(Constructor),
                                         JavaType::Object(className), 0, Copy(args)));
    if (auto* object = std::get_if<JavaRef>(&scripted))
    {
        return std::move(*object);
    }
    return NewFakeObject(std::move(className));
}

JavaValue FakeJavaBridge::CallStaticMethod(const JavaRef& javaClass, std::string_view method,
                                           const JavaType& result, JavaArgs args)
{
    std::uint64_t classNumber = 0;
    const FakeObject& type = Target(javaClass.Handle(), classNumber);
    return Dispatch(Record(CallKind::CallStatic, type.ClassName, std::string(method), result, 0, Copy(args)));
}

JavaValue FakeJavaBridge::CallMethod(const JavaRef& object, std::string_view method, const JavaType& result,
                                     JavaArgs args)
{
    std::uint64_t number = 0;
    const FakeObject& target = Target(object.Handle(), number);
    return Dispatch(
        Record(CallKind::Call, target.ClassName, std::string(method), result, number, Copy(args)));
}

JavaValue FakeJavaBridge::GetStaticField(const JavaRef& javaClass, std::string_view field,
                                         const JavaType& type)
{
    std::uint64_t classNumber = 0;
    const FakeObject& owner = Target(javaClass.Handle(), classNumber);
    return Dispatch(Record(CallKind::GetStaticField, owner.ClassName, std::string(field), type));
}

std::int32_t FakeJavaBridge::GetArrayLength(const JavaRef& array)
{
    std::uint64_t number = 0;
    const FakeObject& target = Target(array.Handle(), number);
    (void)Dispatch(
        Record(CallKind::GetArrayLength, target.ClassName, "length", JavaType::Of(JavaKind::Int), number));
    return static_cast<std::int32_t>(target.Elements.size());
}

JavaRef FakeJavaBridge::GetArrayElement(const JavaRef& array, std::int32_t index)
{
    std::uint64_t number = 0;
    const FakeObject& target = Target(array.Handle(), number);
    (void)Dispatch(Record(CallKind::GetArrayElement, target.ClassName, "[" + std::to_string(index) + "]",
                          JavaType::Object("java.lang.Object"), number));
    if (index < 0 || static_cast<std::size_t>(index) >= target.Elements.size())
    {
        throw JavaException("java.lang.ArrayIndexOutOfBoundsException",
                            "Index " + std::to_string(index) + " out of bounds for length " +
                                std::to_string(target.Elements.size()));
    }
    const std::uint64_t element = target.Elements[static_cast<std::size_t>(index)];
    return element == 0 ? JavaRef() : Reference(element);
}

void FakeJavaBridge::ReleaseReference(JavaHandle handle) noexcept
{
    const std::lock_guard lock(mutex);
    references.erase(static_cast<std::uint64_t>(handle));
}

JavaValue FakeJavaBridge::Dispatch(const RecordedCall& call)
{
    Answer answer;
    {
        const std::lock_guard lock(mutex);
        if (const auto found = answers.find({call.ClassName, call.Member}); found != answers.end())
        {
            answer = found->second;
        }
        calls.push_back(call);
    }
    return answer ? answer(call) : JavaValue();
}

JavaRef FakeJavaBridge::Reference(std::uint64_t object)
{
    const std::lock_guard lock(mutex);
    if (!objects.contains(object))
    {
        throw InvalidOperationException("the fake Java bridge has no object #" + std::to_string(object));
    }
    references.emplace(++lastReference, object);
    return {*this, static_cast<JavaHandle>(lastReference)};
}

const FakeJavaBridge::FakeObject& FakeJavaBridge::Target(JavaHandle handle, std::uint64_t& number) const
{
    if (handle == JavaHandle::Null)
    {
        throw JavaException("java.lang.NullPointerException", "");
    }
    number = ObjectOf(handle);
    const std::lock_guard lock(mutex);
    // Objects are never removed, so the reference stays valid outside the lock.
    return objects.at(number);
}

std::vector<FakeJavaBridge::Argument> FakeJavaBridge::Copy(JavaArgs args) const
{
    std::vector<Argument> copies;
    copies.reserve(args.size());
    for (const JavaArg& arg : args)
    {
        copies.push_back(arg.Visit(
            [](bool value) { return Argument{value}; }, [](std::int32_t value) { return Argument{value}; },
            [](std::int64_t value) { return Argument{value}; }, [](float value) { return Argument{value}; },
            [](std::string_view value) { return Argument{std::string(value)}; },
            [this](const JavaArg::ObjectArg& value) {
                return Argument{Argument::ObjectValue{ObjectOf(value.Handle), std::string(value.ClassName)}};
            },
            [](std::span<const std::int32_t> value)
            { return Argument{std::vector<std::int32_t>(value.begin(), value.end())}; }));
    }
    return copies;
}

std::uint64_t FakeJavaBridge::NewObjectLocked(FakeObject object)
{
    objects.emplace(++lastObject, std::move(object));
    return lastObject;
}

}  // namespace Vyr::Java
