#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/java/IJavaBridge.h"

namespace Vyr::Java
{

/// What a JNI bridge keeps of its JVM (defined with the bridge).
struct JniJvmState;

/// The Java stand-ins' jar that the build made.
[[nodiscard]] std::string DefaultJavaClassPath();
/// The JVM library of the JDK the build found.
[[nodiscard]] std::string DefaultJvmLibrary();

/// How the embedded JVM is started.
struct EmbeddedJvmOptions
{
    std::string ClassPath = DefaultJavaClassPath();
    std::string JvmLibrary = DefaultJvmLibrary();
    /// Further JVM options ("-Dvyr.assets.root=/path", "-Xmx128m").
    std::vector<std::string> Options;
};

/// The Java bridge over JNI, on a real JVM. On the desktop it starts an embedded JVM from the JDK
/// the build found (libjvm.so is loaded at run time, never linked) with the Java stand-ins on its
/// class path; on Android it attaches to the application's JVM. Either way it registers the
/// player class's native `sendMessage`, through which Java's messages reach scene objects
/// (host/java/JavaMessages.h).
///
/// Every reference it hands out is a JNI global reference, so it may be kept past the call and
/// used on any thread; each call releases the local references it made. A thread that calls in
/// is attached to the JVM on first use (as a daemon) and detached when it ends.
class JniBridge final : public IJavaBridge
{
public:
    /// A bridge on the process's embedded JVM, which the first call starts: a JVM is started once
    /// per process and never ends, so later calls get a bridge on it and their options are not
    /// used. A JVM that cannot start throws InvalidOperationException with the reason.
    [[nodiscard]] static std::shared_ptr<JniBridge> StartEmbedded(const EmbeddedJvmOptions& options);
    [[nodiscard]] static std::shared_ptr<JniBridge> StartEmbedded()
    {
        return StartEmbedded(EmbeddedJvmOptions());
    }
    /// A bridge on a JVM that is already running (the application's, as given to JNI_OnLoad).
    [[nodiscard]] static std::shared_ptr<JniBridge> Attach(void* javaVm);

    JniBridge(const JniBridge&) = delete;
    JniBridge& operator=(const JniBridge&) = delete;
    JniBridge(JniBridge&&) = delete;
    JniBridge& operator=(JniBridge&&) = delete;
    ~JniBridge() override;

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
    explicit JniBridge(std::unique_ptr<JniJvmState> jvm);

    std::unique_ptr<JniJvmState> jvm;
};

}  // namespace Vyr::Java
