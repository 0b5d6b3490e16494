// Arbitrary text read as the two largest records: every input must end in a value or in one of
// the runtime's exceptions, never in a crash, a sanitizer finding or a leak. What reads is also
// written back and read again, which must succeed.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/errors/Exception.h"
#include "core/serialization/JsonHelper.h"
#include "loader/config/PackageInfo.h"
#include "loader/config/RemoteVersionInfo.h"

namespace
{

template <typename Record>
void ReadWriteRead(std::string_view text)
{
    Record record;
    try
    {
        record = Vyr::JsonHelper::FromJson<Record>(text);
    }
    catch (const Vyr::Exception&)
    {
        return;
    }
    std::string json;
    try
    {
        json = Vyr::JsonHelper::ToJson(record);
    }
    catch (const Vyr::FormatException&)
    {
        return;  // strings that are not valid UTF-8 cannot be written as JSON
    }
    (void)Vyr::JsonHelper::FromJson<Record>(json);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ReadWriteRead<Vyr::Client::RemoteVersionInfo>(text);
    ReadWriteRead<Vyr::Client::PackageInfo>(text);
    return 0;
}
