/*
 * Answers with the current override if there is one, and otherwise with a digest of the machine
 * id, read afresh on each call. Overrides share one mutex-guarded slot, and each keeps the value
 * it replaced, so they must end in reverse order of creation.
 */
#include "host/engine/DeviceIdentifier.h"

#include <fstream>
#include <mutex>
#include <utility>

#include "core/crypto/MD5Helper.h"

namespace Vyr::Engine
{
namespace
{

std::mutex overrideMutex;
std::optional<std::string> overridden;

std::string ReadMachineId()
{
    // The second path is tried when the first cannot be opened or its first line is empty.
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"})
    {
        std::ifstream file(path);
        std::string id;
        if (file && std::getline(file, id) && !id.empty())
        {
            return id;
        }
    }
    return {};
}

}  // namespace

std::string DeviceUniqueIdentifier()
{
    {
        const std::lock_guard lock(overrideMutex);
        if (overridden.has_value())
        {
            return *overridden;
        }
    }
    const std::string machineId = ReadMachineId();
    // Without an id the prefix is not hashed alone, which would give all such machines the same
    // identifier.
    return machineId.empty() ? std::string() : MD5Helper::GenerateMD5("vyr-device-id:" + machineId);
}

DeviceIdentifierOverride::DeviceIdentifierOverride(std::string identifier)
{
    const std::lock_guard lock(overrideMutex);
    previous = std::exchange(overridden, std::move(identifier));
}

DeviceIdentifierOverride::~DeviceIdentifierOverride()
{
    const std::lock_guard lock(overrideMutex);
    overridden = std::move(previous);
}

}  // namespace Vyr::Engine
