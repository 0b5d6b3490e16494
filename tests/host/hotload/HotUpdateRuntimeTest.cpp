#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/errors/Exception.h"
#include "core/reflection/Assembly.h"
#include "host/hotload/HotUpdateRuntime.h"
#include "host/hotload/SealedModuleFile.h"

namespace Vyr::HotUpdate
{
namespace
{

std::vector<std::byte> Bytes(std::string_view text)
{
    const auto bytes = std::as_bytes(std::span(text));
    return {bytes.begin(), bytes.end()};
}

std::string Contents(int descriptor)
{
    std::string read(64, '\0');
    const ssize_t count = pread(descriptor, read.data(), read.size(), 0);
    read.resize(count < 0 ? 0 : static_cast<std::size_t>(count));
    return read;
}

TEST(HotUpdateRuntimeTest, AModulesBytesAreHeldInASealedMemoryFile)
{
    SealedModuleFile file("HotDll_Model.dll", Bytes("module bytes"));
    ASSERT_GE(file.Descriptor(), 0);
    EXPECT_EQ(file.Path(), "/proc/self/fd/" + std::to_string(file.Descriptor()));
    EXPECT_EQ(Contents(file.Descriptor()), "module bytes");

    // Sealed: it cannot be written, grown, shrunk or unsealed, not even through a new opening.
    EXPECT_EQ(fcntl(file.Descriptor(), F_GET_SEALS),
              F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL);
    EXPECT_EQ(pwrite(file.Descriptor(), "X", 1, 0), -1);
    EXPECT_EQ(errno, EPERM);
    EXPECT_NE(ftruncate(file.Descriptor(), 4), 0);
    EXPECT_NE(fcntl(file.Descriptor(), F_ADD_SEALS, F_SEAL_FUTURE_WRITE), 0);
    const int reopened = open(file.Path().c_str(), O_RDWR);
    if (reopened >= 0)
    {
        EXPECT_EQ(write(reopened, "X", 1), -1);
        close(reopened);
    }
    EXPECT_EQ(Contents(file.Descriptor()), "module bytes");

    // Moving hands the file on; only the last owner closes it.
    const int descriptor = file.Descriptor();
    SealedModuleFile moved = std::move(file);
    EXPECT_EQ(moved.Descriptor(), descriptor);
    EXPECT_EQ(file.Descriptor(), -1);  // NOLINT(bugprone-use-after-move,clang-analyzer-cplusplus.Move)
    {
        const SealedModuleFile gone = std::move(moved);
    }
    EXPECT_EQ(fcntl(descriptor, F_GETFD), -1);
}

TEST(HotUpdateRuntimeTest, MetadataSupplementsAreRecordedAndAnsweredZero)
{
    HotUpdateRuntime& runtime = HotUpdateRuntime::Process();
    const std::size_t before = runtime.MetadataSupplements().size();
    EXPECT_EQ(
        runtime.LoadMetadataForAotAssembly(Bytes("metadata of mscorlib"), HomologousImageMode::SuperSet), 0);
    EXPECT_EQ(runtime.LoadMetadataForAotAssembly({}, HomologousImageMode::Consistent), 0);
    const std::vector<MetadataSupplement> supplements = runtime.MetadataSupplements();
    ASSERT_EQ(supplements.size(), before + 2);
    EXPECT_EQ(supplements[before].Size, 20U);
    EXPECT_EQ(supplements[before].Mode, HomologousImageMode::SuperSet);
    EXPECT_EQ(static_cast<int>(supplements[before].Mode), 1);
    EXPECT_EQ(supplements[before + 1].Size, 0U);
    EXPECT_EQ(static_cast<int>(supplements[before + 1].Mode), 0);
}

/// Answers every call with a fixed code and loads nothing.
class RefusingRuntime final : public IHotUpdateRuntime
{
public:
    const Assembly& LoadAssembly(std::string_view name, std::span<const std::byte> bytes,
                                 ModuleSymbols symbols) override
    {
        throw InvalidOperationException("refused");
    }
    const Assembly& LoadAssembly(std::string_view name, std::span<const std::byte> bytes,
                                 std::span<const std::byte> symbolBytes, ModuleSymbols symbols) override
    {
        throw InvalidOperationException("refused");
    }
    std::int32_t LoadMetadataForAotAssembly(std::span<const std::byte> bytes,
                                            HomologousImageMode mode) override
    {
        return 3;
    }
};

TEST(HotUpdateRuntimeTest, AnInstalledRuntimeStandsInForTheProcessesOwnWhileItsScopeLasts)
{
    EXPECT_EQ(HotUpdateRuntime::Current().get(), &HotUpdateRuntime::Process());
    const auto refusing = std::make_shared<RefusingRuntime>();
    {
        const HotUpdateRuntimeScope scope(refusing);
        EXPECT_EQ(HotUpdateRuntime::Current(), refusing);
        EXPECT_EQ(HotUpdateRuntime::Current()->LoadMetadataForAotAssembly({}, HomologousImageMode::SuperSet),
                  3);
        {
            const HotUpdateRuntimeScope inner(nullptr);
            EXPECT_EQ(HotUpdateRuntime::Current().get(), &HotUpdateRuntime::Process());
        }
        EXPECT_EQ(HotUpdateRuntime::Current(), refusing);
    }
    EXPECT_EQ(HotUpdateRuntime::Current().get(), &HotUpdateRuntime::Process());
}

}  // namespace
}  // namespace Vyr::HotUpdate
