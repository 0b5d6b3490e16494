#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "host/engine/SystemInfo.h"

namespace Vyr::Engine
{
namespace
{

DeviceFacts Device(std::string model, std::string id)
{
    DeviceFacts facts;
    facts.DeviceModel = std::move(model);
    facts.DeviceUniqueIdentifier = std::move(id);
    return facts;
}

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
        const SystemInfoOverride phone(Device("Pixel 8", "phone"));
        {
            const SystemInfoOverride tablet(Device("Tab S9", "tablet"));
            EXPECT_EQ(SystemInfo::DeviceModel(), "Tab S9");
            EXPECT_EQ(SystemInfo::DeviceUniqueIdentifier(), "tablet");
        }
        EXPECT_EQ(SystemInfo::DeviceModel(), "Pixel 8");
    }
    EXPECT_EQ(SystemInfo::DeviceModel(), machine);
}

}  // namespace
}  // namespace Vyr::Engine
