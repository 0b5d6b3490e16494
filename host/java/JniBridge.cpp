#include "host/java/JniBridge.h"

#include <dlfcn.h>
#include <jni.h>

#include <array>
#include <cstdint>
#include <exception>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "core/errors/Exception.h"
#include "core/text/Utf16.h"
#include "host/engine/Console.h"
#include "host/java/EnginePlayer.h"
#include "host/java/JavaMessages.h"

namespace Vyr::Java
{

/// The JVM a bridge works on, with what it needs to describe a Java exception.
struct JniJvmState
{
    JavaVM* Vm = nullptr;
    // Global references; system classes are never unloaded, so their method ids stay valid.
    jclass ClassClass = nullptr;
    jmethodID ClassGetName = nullptr;
    jclass ThrowableClass = nullptr;
    jmethodID ThrowableGetMessage = nullptr;
    jclass ObjectArrayClass = nullptr;
};

namespace
{

constexpr jint Version = JNI_VERSION_1_6;

/// Detaches, when its thread ends, a thread that the bridge attached to the JVM.
class ThreadAttachment
{
public:
    ThreadAttachment() = default;
    ThreadAttachment(const ThreadAttachment&) = delete;
    ThreadAttachment& operator=(const ThreadAttachment&) = delete;
    ThreadAttachment(ThreadAttachment&&) = delete;
    ThreadAttachment& operator=(ThreadAttachment&&) = delete;
    ~ThreadAttachment()
    {
        if (Vm != nullptr)
        {
            Vm->DetachCurrentThread();
        }
    }

    JavaVM* Vm = nullptr;
};

/// The calling thread's JNI environment; a thread not yet known to the JVM is attached.
JNIEnv* EnvOf(JavaVM* vm)
{
    void* env = nullptr;
    const jint state = vm->GetEnv(&env, Version);
    if (state == JNI_OK)
    {
        return static_cast<JNIEnv*>(env);
    }
    if (state != JNI_EDETACHED || vm->AttachCurrentThreadAsDaemon(&env, nullptr) != JNI_OK)
    {
        throw InvalidOperationException("the JVM refused to take this thread (JNI state " +
                                        std::to_string(state) + ")");
    }
    thread_local ThreadAttachment attachment;
    attachment.Vm = vm;
    return static_cast<JNIEnv*>(env);
}

/// A frame of local references: everything a bridge call makes locally is freed when it ends,
/// as a thread that never returns to Java would otherwise keep it for ever.
class LocalFrame
{
public:
    LocalFrame(JNIEnv* env, std::size_t capacity) : env(env)
    {
        if (env->PushLocalFrame(static_cast<jint>(capacity) + 8) != JNI_OK)
        {
            env->ExceptionClear();
            throw InvalidOperationException("the JVM has no room for a call's local references");
        }
    }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    LocalFrame(LocalFrame&&) = delete;
    LocalFrame& operator=(LocalFrame&&) = delete;
    ~LocalFrame() { env->PopLocalFrame(nullptr); }

private:
    JNIEnv* env;
};

std::string ReadString(JNIEnv* env, jstring text)
{
    const jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<std::size_t>(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    return FromUtf16(units);
}

/// A new local Java string; crosses as UTF-16, so characters outside the BMP survive.
jstring NewString(JNIEnv* env, std::string_view utf8)
{
    const std::u16string units = ToUtf16(utf8);
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

/// Clears a pending Java exception and throws it as a JavaException. Call inside a LocalFrame.
void ThrowIfPending(JNIEnv* env, const JniJvmState& jvm);

std::string Internal(std::string_view binaryName)
{
    std::string name(binaryName);
    for (char& c : name)
    {
        c = c == '.' ? '/' : c;
    }
    return name;
}

std::string Descriptor(const JavaType& type)
{
    switch (type.Kind)
    {
        case JavaKind::Void:
            return "V";
        case JavaKind::Boolean:
            return "Z";
        case JavaKind::Int:
            return "I";
        case JavaKind::Long:
            return "J";
        case JavaKind::Float:
            return "F";
        case JavaKind::String:
            return "Ljava/lang/String;";
        case JavaKind::IntArray:
            return "[I";
        case JavaKind::ByteArray:
            return "[B";
        case JavaKind::Object:
            break;
    }
    if (type.ClassName.empty())
    {
        return "Ljava/lang/Object;";
    }
    return type.ClassName.front() == '[' ? Internal(type.ClassName) : "L" + Internal(type.ClassName) + ";";
}

std::string MethodDescriptor(JavaArgs args, const JavaType& result)
{
    std::string descriptor = "(";
    for (const JavaArg& arg : args)
    {
        descriptor += Descriptor(arg.Type());
    }
    return descriptor + ")" + Descriptor(result);
}

/// A handle the bridge gave out is a global reference, as the JVM named it.
jobject Local(JavaHandle handle) noexcept
{
    return reinterpret_cast<jobject>(  // NOLINT(performance-no-int-to-ptr): handles are JNI references
        static_cast<std::uintptr_t>(handle));
}

/// A reference as the JNI type its use needs (jclass, jstring, jintArray): JNI's types are a class
/// hierarchy whose downcasts the caller vouches for.
template <typename T>
T As(jobject object) noexcept
{
    return static_cast<T>(object);  // NOLINT(cppcoreguidelines-pro-type-static-cast-downcast)
}

/// Refuses an object argument that is not of the class its parameter declares: JNI would pass it
/// on unchecked, and the JVM would fail later in ways no exception reports.
void RequireInstance(JNIEnv* env, const JniJvmState& jvm, jobject object, std::string_view className,
                     std::size_t index)
{
    if (object == nullptr)
    {
        return;
    }
    const std::string name = className.empty() ? std::string("java/lang/Object") : Internal(className);
    jclass declared = env->FindClass(name.c_str());
    ThrowIfPending(env, jvm);
    if (env->IsInstanceOf(object, declared) == JNI_FALSE)
    {
        throw ArgumentException("argument " + std::to_string(index) + " is not a " + std::string(className));
    }
}

/// The reference as a class, refusing null and what is not a class.
jclass RequireClass(JNIEnv* env, const JniJvmState& jvm, const JavaRef& reference)
{
    if (reference.IsNull())
    {
        throw JavaException("java.lang.NullPointerException", "a class was expected, null was given");
    }
    jobject object = Local(reference.Handle());
    if (env->IsInstanceOf(object, jvm.ClassClass) == JNI_FALSE)
    {
        throw ArgumentException("a Java class was expected, another object was given");
    }
    return As<jclass>(object);
}

/// The reference as an array of objects, refusing null and what is not one.
jobjectArray RequireObjectArray(JNIEnv* env, const JniJvmState& jvm, const JavaRef& reference)
{
    if (reference.IsNull())
    {
        throw JavaException("java.lang.NullPointerException", "an array was expected, null was given");
    }
    jobject object = Local(reference.Handle());
    if (env->IsInstanceOf(object, jvm.ObjectArrayClass) == JNI_FALSE)
    {
        throw ArgumentException("a Java array of objects was expected, another object was given");
    }
    return As<jobjectArray>(object);
}

/// The arguments as JNI values; strings and arrays become local references of the caller's frame.
std::vector<jvalue> ToValues(JNIEnv* env, const JniJvmState& jvm, JavaArgs args)
{
    std::vector<jvalue> values(args.size());
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        jvalue& value = values[i];
        args[i].Visit([&](bool held) { value.z = held ? JNI_TRUE : JNI_FALSE; },
                      [&](std::int32_t held) { value.i = held; }, [&](std::int64_t held) { value.j = held; },
                      [&](float held) { value.f = held; },
                      [&](std::string_view held) { value.l = NewString(env, held); },
                      [&](const JavaArg::ObjectArg& held)
                      {
                          value.l = Local(held.Handle);
                          RequireInstance(env, jvm, value.l, held.ClassName, i);
                      },
                      [&](std::span<const std::int32_t> held)
                      {
                          jintArray array = env->NewIntArray(static_cast<jsize>(held.size()));
                          if (array != nullptr)
                          {
                              env->SetIntArrayRegion(array, 0, static_cast<jsize>(held.size()), held.data());
                          }
                          value.l = array;
                      });
        ThrowIfPending(env, jvm);
    }
    return values;
}

/// A static call on `owner` when `target` is null, else an instance call on `target`.
template <typename R>
R Invoke(JNIEnv* env, jclass owner, jobject target, jmethodID id, const jvalue* values,
         R (JNIEnv::*onClass)(jclass, jmethodID, const jvalue*),
         R (JNIEnv::*onObject)(jobject, jmethodID, const jvalue*))
{
    return target == nullptr ? (env->*onClass)(owner, id, values) : (env->*onObject)(target, id, values);
}

void ThrowIfPending(JNIEnv* env, const JniJvmState& jvm)
{
    if (env->ExceptionCheck() == JNI_FALSE)
    {
        return;
    }
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string javaClass = "java.lang.Throwable";
    std::string message;
    auto* const name = As<jstring>(env->CallObjectMethod(env->GetObjectClass(thrown), jvm.ClassGetName));
    if (env->ExceptionCheck() == JNI_TRUE)
    {
        env->ExceptionClear();
    }
    else if (name != nullptr)
    {
        javaClass = ReadString(env, name);
    }
    auto* const text = As<jstring>(env->CallObjectMethod(thrown, jvm.ThrowableGetMessage));
    if (env->ExceptionCheck() == JNI_TRUE)
    {
        env->ExceptionClear();
    }
    else if (text != nullptr)
    {
        message = ReadString(env, text);
    }
    throw JavaException(std::move(javaClass), std::move(message));
}

/// The native `sendMessage` of the player class: Java's message to a scene object, on Java's thread.
void JNICALL SendMessage(JNIEnv* env, jclass /*player*/, jstring objectName, jstring methodName,
                         jstring message) noexcept
{
    try
    {
        const auto read = [env](jstring text)
        { return text == nullptr ? std::string() : ReadString(env, text); };
        JavaMessages::Post(read(objectName), read(methodName), read(message));
    }
    catch (...)
    {
        Engine::Console::LogException(std::current_exception());
    }
}

JavaVM* CreateEmbeddedJvm(const EmbeddedJvmOptions& options)
{
    // Kept loaded for the process's life: a JVM is made once and never unloaded.
    void* library = dlopen(options.JvmLibrary.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (library == nullptr)
    {
        const char* reason = dlerror();
        throw InvalidOperationException("the JVM library " + options.JvmLibrary + " cannot be loaded: " +
                                        (reason != nullptr ? reason : "unknown reason"));
    }
    using CreatedVms = jint (*)(JavaVM**, jsize, jsize*);
    using CreateVm = jint (*)(JavaVM**, void**, void*);
    const auto created = reinterpret_cast<CreatedVms>(dlsym(library, "JNI_GetCreatedJavaVMs"));
    const auto create = reinterpret_cast<CreateVm>(dlsym(library, "JNI_CreateJavaVM"));
    if (created == nullptr || create == nullptr)
    {
        throw InvalidOperationException("the JVM library " + options.JvmLibrary +
                                        " has no JNI invocation functions");
    }
    JavaVM* vm = nullptr;
    jsize count = 0;
    if (created(&vm, 1, &count) == JNI_OK && count > 0)
    {
        return vm;
    }

    std::vector<std::string> texts{
        "-Djava.class.path=" + options.ClassPath,
        // The process keeps its own handling of interrupts and termination.
        "-Xrs",
        "-XX:-UsePerfData",
        "-XX:+UseSerialGC",
        "-XX:TieredStopAtLevel=1",
        "-Xmx256m",
        "-Djava.awt.headless=true",
    };
    texts.insert(texts.end(), options.Options.begin(), options.Options.end());
    std::vector<JavaVMOption> jvmOptions;
    jvmOptions.reserve(texts.size());
    for (std::string& text : texts)
    {
        jvmOptions.push_back(JavaVMOption{.optionString = text.data(), .extraInfo = nullptr});
    }
    JavaVMInitArgs arguments{.version = Version,
                             .nOptions = static_cast<jint>(jvmOptions.size()),
                             .options = jvmOptions.data(),
                             .ignoreUnrecognized = JNI_FALSE};
    void* env = nullptr;
    const jint state = create(&vm, &env, &arguments);
    if (state != JNI_OK)
    {
        throw InvalidOperationException("the embedded JVM did not start (JNI error " + std::to_string(state) +
                                        ")");
    }
    return vm;
}

}  // namespace

std::shared_ptr<JniBridge> JniBridge::StartEmbedded(const EmbeddedJvmOptions& options)
{
    static std::mutex startMutex;
    static JavaVM* started = nullptr;
    JavaVM* vm = nullptr;
    {
        const std::lock_guard lock(startMutex);
        if (started == nullptr)
        {
            started = CreateEmbeddedJvm(options);
        }
        vm = started;
    }
    return Attach(vm);
}

std::shared_ptr<JniBridge> JniBridge::Attach(void* javaVm)
{
    if (javaVm == nullptr)
    {
        throw ArgumentNullException("javaVm");
    }
    auto jvm = std::make_unique<JniJvmState>();
    jvm->Vm = static_cast<JavaVM*>(javaVm);
    JNIEnv* env = EnvOf(jvm->Vm);
    const LocalFrame frame(env, 8);
    const auto globalClass = [env](const char* name)
    {
        jclass local = env->FindClass(name);
        return local == nullptr ? nullptr : As<jclass>(env->NewGlobalRef(local));
    };
    jvm->ClassClass = globalClass("java/lang/Class");
    jvm->ThrowableClass = globalClass("java/lang/Throwable");
    jvm->ObjectArrayClass = globalClass("[Ljava/lang/Object;");
    if (jvm->ClassClass == nullptr || jvm->ThrowableClass == nullptr || jvm->ObjectArrayClass == nullptr)
    {
        env->ExceptionClear();
        throw InvalidOperationException("the JVM has no java.lang.Class, java.lang.Throwable or Object[]");
    }
    jvm->ClassGetName = env->GetMethodID(jvm->ClassClass, "getName", "()Ljava/lang/String;");
    jvm->ThrowableGetMessage = env->GetMethodID(jvm->ThrowableClass, "getMessage", "()Ljava/lang/String;");
    if (jvm->ClassGetName == nullptr || jvm->ThrowableGetMessage == nullptr)
    {
        env->ExceptionClear();
        throw InvalidOperationException("the JVM lacks Class.getName or Throwable.getMessage");
    }
    std::shared_ptr<JniBridge> bridge(new JniBridge(std::move(jvm)));  // NOLINT: private constructor

    // The player class's native method, through which Java's messages come back.
    jclass player = env->FindClass(Internal(EnginePlayer::ClassName).c_str());
    ThrowIfPending(env, *bridge->jvm);
    static std::string name = "sendMessage";
    static std::string signature = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
    const std::array natives{
        JNINativeMethod{name.data(), signature.data(), reinterpret_cast<void*>(&SendMessage)}};
    env->RegisterNatives(player, natives.data(), static_cast<jint>(natives.size()));
    ThrowIfPending(env, *bridge->jvm);
    return bridge;
}

std::string DefaultJavaClassPath()
{
    return VYR_JAVA_STANDINS_JAR;
}

std::string DefaultJvmLibrary()
{
    return VYR_JVM_LIBRARY;
}

JniBridge::JniBridge(std::unique_ptr<JniJvmState> jvm) : jvm(std::move(jvm)) {}

JniBridge::~JniBridge()
{
    try
    {
        JNIEnv* env = EnvOf(jvm->Vm);
        env->DeleteGlobalRef(jvm->ClassClass);
        env->DeleteGlobalRef(jvm->ThrowableClass);
        env->DeleteGlobalRef(jvm->ObjectArrayClass);
    }
    catch (...)
    {
        // A thread the JVM refuses keeps the two class references; the classes never unload anyway.
    }
}

namespace
{

/// A local reference as a `JavaRef` of `bridge`: a global reference, so it outlives the call.
JavaRef Global(JNIEnv* env, IJavaBridge& bridge, jobject local)
{
    if (local == nullptr)
    {
        return {};
    }
    jobject global = env->NewGlobalRef(local);
    if (global == nullptr)
    {
        throw InvalidOperationException("the JVM has no room for another global reference");
    }
    return {bridge, static_cast<JavaHandle>(reinterpret_cast<std::uintptr_t>(global))};
}

/// An object result as the kind asked for.
JavaValue FromObject(JNIEnv* env, IJavaBridge& bridge, jobject local, JavaKind kind)
{
    switch (kind)
    {
        case JavaKind::String:
            return local == nullptr ? std::optional<std::string>() : ReadString(env, As<jstring>(local));
        case JavaKind::IntArray:
        {
            if (local == nullptr)
            {
                return {};
            }
            auto* const array = As<jintArray>(local);
            std::vector<std::int32_t> values(static_cast<std::size_t>(env->GetArrayLength(array)));
            env->GetIntArrayRegion(array, 0, static_cast<jsize>(values.size()), values.data());
            return values;
        }
        case JavaKind::ByteArray:
        {
            if (local == nullptr)
            {
                return std::optional<std::vector<std::uint8_t>>();
            }
            auto* const array = As<jbyteArray>(local);
            std::vector<std::uint8_t> bytes(static_cast<std::size_t>(env->GetArrayLength(array)));
            env->GetByteArrayRegion(array, 0, static_cast<jsize>(bytes.size()),
                                    reinterpret_cast<jbyte*>(bytes.data()));
            return std::optional<std::vector<std::uint8_t>>(std::move(bytes));
        }
        default:
            return {Global(env, bridge, local)};
    }
}

/// Calls `method` of `owner` (static when `target` is null, else on `target`).
JavaValue CallJava(JNIEnv* env, IJavaBridge& bridge, const JniJvmState& jvm, jclass owner, jobject target,
                   std::string_view method, const JavaType& result, JavaArgs args)
{
    const std::string name(method);
    const std::string descriptor = MethodDescriptor(args, result);
    jmethodID id = target == nullptr ? env->GetStaticMethodID(owner, name.c_str(), descriptor.c_str())
                                     : env->GetMethodID(owner, name.c_str(), descriptor.c_str());
    ThrowIfPending(env, jvm);
    const std::vector<jvalue> values = ToValues(env, jvm, args);
    const jvalue* v = values.data();
    JavaValue answer;
    switch (result.Kind)
    {
        case JavaKind::Void:
            Invoke(env, owner, target, id, v, &JNIEnv::CallStaticVoidMethodA, &JNIEnv::CallVoidMethodA);
            break;
        case JavaKind::Boolean:
            answer = Invoke(env, owner, target, id, v, &JNIEnv::CallStaticBooleanMethodA,
                            &JNIEnv::CallBooleanMethodA) == JNI_TRUE;
            break;
        case JavaKind::Int:
            answer = std::int32_t{
                Invoke(env, owner, target, id, v, &JNIEnv::CallStaticIntMethodA, &JNIEnv::CallIntMethodA)};
            break;
        case JavaKind::Long:
            answer = std::int64_t{
                Invoke(env, owner, target, id, v, &JNIEnv::CallStaticLongMethodA, &JNIEnv::CallLongMethodA)};
            break;
        case JavaKind::Float:
            answer =
                Invoke(env, owner, target, id, v, &JNIEnv::CallStaticFloatMethodA, &JNIEnv::CallFloatMethodA);
            break;
        default:
        {
            jobject local = Invoke(env, owner, target, id, v, &JNIEnv::CallStaticObjectMethodA,
                                   &JNIEnv::CallObjectMethodA);
            ThrowIfPending(env, jvm);
            return FromObject(env, bridge, local, result.Kind);
        }
    }
    ThrowIfPending(env, jvm);
    return answer;
}

}  // namespace

JavaRef JniBridge::FindClass(std::string_view className)
{
    JNIEnv* env = EnvOf(jvm->Vm);
    const LocalFrame frame(env, 1);
    jclass found = env->FindClass(Internal(className).c_str());
    ThrowIfPending(env, *jvm);
    return Global(env, *this, found);
}

JavaRef JniBridge::GetObjectClass(const JavaRef& object)
{
    JNIEnv* env = EnvOf(jvm->Vm);
    const LocalFrame frame(env, 1);
    if (object.IsNull())
    {
        throw JavaException("java.lang.NullPointerException", "the class of null");
    }
    return Global(env, *this, env->GetObjectClass(Local(object.Handle())));
}

JavaRef JniBridge::NewObject(const JavaRef& javaClass, JavaArgs args)
{
    JNIEnv* env = EnvOf(jvm->Vm);
    const LocalFrame frame(env, args.size() + 2);
    jclass owner = RequireClass(env, *jvm, javaClass);
    const std::string descriptor = MethodDescriptor(args, JavaType::Of(JavaKind::Void));
    jmethodID constructor = env->GetMethodID(owner, "<init>", descriptor.c_str());
    ThrowIfPending(env, *jvm);
    const std::vector<jvalue> values = ToValues(env, *jvm, args);
    jobject made = env->NewObjectA(owner, constructor, values.data());
    ThrowIfPending(env, *jvm);
    return Global(env, *this, made);
}

JavaValue JniBridge::CallStaticMethod(const JavaRef& javaClass, std::string_view method,
                                      const JavaType& result, JavaArgs args)
{
    JNIEnv* env = EnvOf(jvm->Vm);
    const LocalFrame frame(env, args.size() + 4);
    return CallJava(env, *this, *jvm, RequireClass(env, *jvm, javaClass), nullptr, method, result, args);
}

JavaValue JniBridge::CallMethod(const JavaRef& object, std::string_view method, const JavaType& result,
                                JavaArgs args)
{
    JNIEnv* env = EnvOf(jvm->Vm);
    const LocalFrame frame(env, args.size() + 4);
    if (object.IsNull())
    {
        throw JavaException("java.lang.NullPointerException",
                            "cannot call \"" + std::string(method) + "\" on a null object");
    }
    jobject target = Local(object.Handle());
    return CallJava(env, *this, *jvm, env->GetObjectClass(target), target, method, result, args);
}

JavaValue JniBridge::GetStaticField(const JavaRef& javaClass, std::string_view field, const JavaType& type)
{
    JNIEnv* env = EnvOf(jvm->Vm);
    const LocalFrame frame(env, 2);
    jclass owner = RequireClass(env, *jvm, javaClass);
    const std::string name(field);
    jfieldID id = env->GetStaticFieldID(owner, name.c_str(), Descriptor(type).c_str());
    ThrowIfPending(env, *jvm);
    switch (type.Kind)
    {
        case JavaKind::Void:
            throw ArgumentException("a field has no void type");
        case JavaKind::Boolean:
            return env->GetStaticBooleanField(owner, id) == JNI_TRUE;
        case JavaKind::Int:
            return std::int32_t{env->GetStaticIntField(owner, id)};
        case JavaKind::Long:
            return std::int64_t{env->GetStaticLongField(owner, id)};
        case JavaKind::Float:
            return env->GetStaticFloatField(owner, id);
        default:
            return FromObject(env, *this, env->GetStaticObjectField(owner, id), type.Kind);
    }
}

std::int32_t JniBridge::GetArrayLength(const JavaRef& array)
{
    JNIEnv* env = EnvOf(jvm->Vm);
    return env->GetArrayLength(RequireObjectArray(env, *jvm, array));
}

JavaRef JniBridge::GetArrayElement(const JavaRef& array, std::int32_t index)
{
    JNIEnv* env = EnvOf(jvm->Vm);
    const LocalFrame frame(env, 1);
    jobject element = env->GetObjectArrayElement(RequireObjectArray(env, *jvm, array), index);
    ThrowIfPending(env, *jvm);
    return Global(env, *this, element);
}

void JniBridge::ReleaseReference(JavaHandle handle) noexcept
{
    try
    {
        EnvOf(jvm->Vm)->DeleteGlobalRef(Local(handle));
    }
    catch (...)
    {
        // A thread the JVM refuses cannot release; the reference stays until the process ends.
    }
}

}  // namespace Vyr::Java
