#include <gtest/gtest.h>

#include <string>

#include "host/engine/SystemInfo.h"
#include "tests/support/TestDevice.h"

namespace Vyr::Engine
{
namespace
{

TEST(SystemInfoTest, TheMachineTellsItsFacts)
{
    const DeviceFacts facts = SystemInfo::Facts();
    EXPECT_FALSE(facts.DeviceModel.empty());
    EXPECT_FALSE(facts.ProcessorType.empty());
    EXPECT_TRUE(facts.OperatingSystem.starts_with("Linux ")) << facts.OperatingSystem;
    EXPECT_EQ(SystemInfo::DeviceName(), facts.DeviceName);
}

TEST(SystemInfoTest, TheDeviceIdentifierIsAKeyedDigestNotTheMachineId)
{
    const std::string id = SystemInfo::DeviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 64U);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    EXPECT_EQ(SystemInfo::DeviceUniqueIdentifier(), id);
}

TEST(SystemInfoTest, OverridesNest)
{
    const std::string machine = SystemInfo::DeviceModel();
    {
        const SystemInfoOverride phone(Testing::DeviceWithId("phone", "Pixel 8"));
        {
            const SystemInfoOverride tablet(Testing::DeviceWithId("tablet", "Tab S9"));
            EXPECT_EQ(SystemInfo::DeviceModel(), "Tab S9");
            EXPECT_EQ(SystemInfo::DeviceUniqueIdentifier(), "tablet");
        }
        EXPECT_EQ(SystemInfo::DeviceModel(), "Pixel 8");
    }
    EXPECT_EQ(SystemInfo::DeviceModel(), machine);
}

}  // namespace
}  // namespace Vyr::Engine
