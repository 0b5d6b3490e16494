// Hexadecimal text from outside: a byte per digit pair or an exception, nothing else.
#include <cstdint>
#include <string_view>

#include "core/errors/Exception.h"
#include "core/text/StringHelper.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try
    {
        if (Vyr::StringHelper::HexToBytes(text).size() * 2 != size)
        {
            __builtin_trap();
        }
    }
    catch (const Vyr::Exception&)
    {
    }
    return 0;
}
