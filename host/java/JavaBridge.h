#pragma once

#include <memory>

#include "host/java/IJavaBridge.h"

namespace Vyr::Java
{

/// Where the process's Java bridge is installed and found: the player installs the JNI bridge at
/// start-up, tests install a fake (through `JavaBridgeScope`). Safe from any thread.
class JavaBridge
{
public:
    JavaBridge() = delete;

    /// Makes `bridge` the process's bridge (null uninstalls) and returns the one it replaces.
    static std::shared_ptr<IJavaBridge> Install(std::shared_ptr<IJavaBridge> bridge) noexcept;
    /// The installed bridge, or null.
    [[nodiscard]] static std::shared_ptr<IJavaBridge> Installed() noexcept;
    /// The installed bridge; throws InvalidOperationException when there is none.
    [[nodiscard]] static std::shared_ptr<IJavaBridge> Current();
};

/// Installs a bridge for as long as it lives, then puts back the one it found.
class JavaBridgeScope
{
public:
    explicit JavaBridgeScope(std::shared_ptr<IJavaBridge> bridge)
        : previous(JavaBridge::Install(std::move(bridge)))
    {
    }
    JavaBridgeScope(const JavaBridgeScope&) = delete;
    JavaBridgeScope& operator=(const JavaBridgeScope&) = delete;
    JavaBridgeScope(JavaBridgeScope&&) = delete;
    JavaBridgeScope& operator=(JavaBridgeScope&&) = delete;
    ~JavaBridgeScope() { JavaBridge::Install(std::move(previous)); }

private:
    std::shared_ptr<IJavaBridge> previous;
};

}  // namespace Vyr::Java
