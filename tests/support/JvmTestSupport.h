#pragma once

// For test programs that start the embedded JVM: include in exactly one source file of the
// program (it brings the sanitizer defaults such a program needs).

#include <memory>

#include "host/java/JniBridge.h"
#include "host/java/JvmSanitizerDefaults.h"

namespace Vyr::Testing
{

/// The process's embedded JVM with the Java stand-ins, started on first use (once per program),
/// with the JVM's own checks of every JNI call on.
[[nodiscard]] inline std::shared_ptr<Java::JniBridge> Jvm()
{
    static const std::shared_ptr<Java::JniBridge> bridge = []
    {
        Java::EmbeddedJvmOptions options;
        options.Options.emplace_back("-Xcheck:jni");
        return Java::JniBridge::StartEmbedded(options);
    }();
    return bridge;
}

}  // namespace Vyr::Testing
