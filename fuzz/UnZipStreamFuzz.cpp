// Archives read through a Stream, the overload that asks libzip to call back into our code for
// every read, seek and error: damaged archives and streams whose reads fail part way must end in
// an exception or a clean extraction, never a crash, a leak, or a file outside the target folder.
#include <cstdint>
#include <exception>
#include <span>
#include <vector>

#include "core/compression/ZipHelper.h"
#include "fuzz/ZipFuzzSupport.h"
#include "tests/support/FailingStream.h"

// The first byte chooses the shape: bit 0 reads the rest as a recipe of entries instead of raw
// archive bytes; bit 1 makes reads fail from the offset in the next two bytes on.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Vyr::ZipHelper::SetMaxUnpackedSize(std::uint64_t{64} << 20U);
    const Vyr::Fuzz::Sandbox sandbox;
    std::span<const std::uint8_t> input(data, size);
    const std::uint8_t mode = input.empty() ? 0 : input[0];
    input = input.subspan(input.empty() ? 0 : 1);
    std::int64_t failAt = INT64_MAX;
    if ((mode & 2U) != 0 && input.size() >= 2)
    {
        failAt = input[0] | (input[1] << 8U);
        input = input.subspan(2);
    }
    try
    {
        const std::vector<std::uint8_t> archive = (mode & 1U) != 0
                                                      ? Vyr::Fuzz::ArchiveFromRecipe(input)
                                                      : std::vector<std::uint8_t>(input.begin(), input.end());
        Vyr::Testing::FailingStream stream(archive, failAt);
        (void)Vyr::ZipHelper::UnZip(stream, sandbox.Target.string(), (mode & 4U) != 0);
    }
    catch (const std::exception&)
    {
        // Refusing the archive is the expected outcome for most inputs.
    }
    sandbox.CheckNothingEscaped();
    return 0;
}
