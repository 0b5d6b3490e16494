#include <gtest/gtest.h>

#include "host/engine/SystemInfo.h"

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

TEST(SystemInfoTest, OverridesNest)
{
    const std::string machine = SystemInfo::DeviceModel();
    {
        const SystemInfoOverride phone({.DeviceModel = "Pixel 8"});
        {
            const SystemInfoOverride tablet({.DeviceModel = "Tab S9"});
            EXPECT_EQ(SystemInfo::DeviceModel(), "Tab S9");
        }
        EXPECT_EQ(SystemInfo::DeviceModel(), "Pixel 8");
    }
    EXPECT_EQ(SystemInfo::DeviceModel(), machine);
}

}  // namespace
}  // namespace Vyr::Engine
