/*
 * Collects the device facts from Linux system files, uname and the host name, and keeps them for
 * the life of the process. An active override is returned instead. The small readers give an empty
 * string when a source is absent, which is what lets ReadMachine choose a fallback for the model,
 * the processor and the identifier.
 */
#include "host/engine/SystemInfo.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <string_view>
#include <utility>

#include "core/text/ByteHelper.h"

namespace Vyr::Engine
{
namespace
{

// Strips quotes as well as white space, since os-release values may be quoted. Text with nothing
// else in it gives an empty string.
std::string Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n\"");
    const auto last = text.find_last_not_of(" \t\r\n\"");
    return first == std::string_view::npos ? std::string{}
                                           : std::string(text.substr(first, last - first + 1));
}

std::string FirstLine(const char* path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return Trimmed(line);
}

// The value of the first "key ... : value" or "key=value" line of a system file.
std::string Lookup(const char* path, std::string_view key, char separator)
{
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
    {
        if (line.starts_with(key))
        {
            // Splits at the first separator only, so later ones stay in the value. A matching line
            // without a separator is passed over.
            const auto at = line.find(separator);
            if (at != std::string::npos)
            {
                return Trimmed(line.substr(at + 1));
            }
        }
    }
    return {};
}

std::string HostName()
{
    std::array<char, 256> name{};
    // One byte less than the array is offered, so the last stays zero and the name is terminated
    // even if it was cut.
    if (gethostname(name.data(), name.size() - 1) != 0)
    {
        return {};
    }
    return name.data();
}

// The machine id must not leave the machine as it is; a keyed hash of it is as stable and says
// nothing about it.
std::string UniqueIdentifier(const std::string& fallback)
{
    std::string source = FirstLine("/etc/machine-id");
    if (source.empty())
    {
        source = fallback;
    }
    // Part of every identifier: changing this text changes the identifier of each machine.
    constexpr std::string_view key = "Vyr.Engine.DeviceUniqueIdentifier";
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
             reinterpret_cast<const unsigned char*>(source.data()), source.size(), digest.data(),
             &length) == nullptr)
    {
        return {};
    }
    // SHA-256 fills 32 bytes of the larger buffer, and `length` limits the result to those.
    return ByteHelper::ToHex(std::span<const std::uint8_t>(digest.data(), length), "x2");
}

DeviceFacts ReadMachine()
{
    utsname system{};
    uname(&system);
    const std::string machine = static_cast<const char*>(system.machine);
    DeviceFacts facts;
    facts.DeviceName = HostName();
    facts.DeviceModel = FirstLine("/sys/class/dmi/id/product_name");
    if (facts.DeviceModel.empty())
    {
        facts.DeviceModel = machine;
    }
    facts.OperatingSystem = std::string(static_cast<const char*>(system.sysname)) + " " +
                            static_cast<const char*>(system.release);
    if (const std::string distribution = Lookup("/etc/os-release", "PRETTY_NAME=", '=');
        !distribution.empty())
    {
        facts.OperatingSystem += " " + distribution;
    }
    // Some architectures list no "model name", and the machine type from uname then stands in.
    facts.ProcessorType = Lookup("/proc/cpuinfo", "model name", ':');
    if (facts.ProcessorType.empty())
    {
        facts.ProcessorType = machine;
    }
    // Must follow the DeviceName assignment, as the host name is the fallback source.
    facts.DeviceUniqueIdentifier = UniqueIdentifier(facts.DeviceName);
    return facts;
}

}  // namespace

DeviceFacts SystemInfo::Facts()
{
    // Asked on every call and before the static below, so override figures never end up in the
    // cached facts.
    if (const DeviceFacts* facts = SystemInfoOverride::Current())
    {
        return *facts;
    }
    // The language runs this initialisation once even when threads race to it. A host name changed
    // later is not seen until the process restarts.
    static const DeviceFacts machine = ReadMachine();
    return machine;
}

}  // namespace Vyr::Engine
