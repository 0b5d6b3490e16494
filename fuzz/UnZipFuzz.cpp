// Crafted archives (traversal names, links, bombs, truncation) must end in an exception or a
// clean extraction, never a crash, a leak, or a file outside the target folder.
#include <cstdint>
#include <exception>
#include <span>

#include "core/compression/ZipHelper.h"
#include "fuzz/ZipFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Vyr::ZipHelper::SetMaxUnpackedSize(std::uint64_t{64} << 20U);
    const Vyr::Fuzz::Sandbox sandbox;
    try
    {
        const std::span<const std::uint8_t> input(data, size);
        if (!input.empty() && (input[0] & 1U) != 0)
        {
            (void)Vyr::ZipHelper::UnZip(Vyr::Fuzz::ArchiveFromRecipe(input.subspan(1)),
                                        sandbox.Target.string(), true);
        }
        else
        {
            (void)Vyr::ZipHelper::UnZip(input, sandbox.Target.string(), (size % 2) == 0);
        }
    }
    catch (const std::exception&)
    {
        // Refusing the archive is the expected outcome for most inputs.
    }
    sandbox.CheckNothingEscaped();
    return 0;
}
