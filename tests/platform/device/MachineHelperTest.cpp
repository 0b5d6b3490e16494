/*
 * Checks how MachineHelper picks a network address and turns it, together with the device
 * identifier, into a hash. The interface lists are passed in by hand to make the walk predictable;
 * the real interfaces are only checked for their shape. Console output serves as the trace of how
 * far the walk went.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/crypto/MD5Helper.h"
#include "host/engine/Console.h"
#include "host/engine/SystemInfo.h"
#include "platform/device/MachineHelper.h"
#include "tests/support/TestDevice.h"

namespace Vyr
{
namespace
{

TEST(MachineHelperTest, TheWalkStopsAtEn0OrAtTheFirstAddress)
{
    struct Case
    {
        std::vector<NetworkInterfaceInfo> Interfaces;
        std::string Address;
        std::size_t Walked = 0;
    };
    // In the second row "lo" has no address and "wlan0" has one, so the walk ends after 2 entries
    // and "eth0" is never looked at. In the third, "en0" ends the walk although its address is
    // empty, so the result is empty too.
    const std::vector<Case> cases = {
        {{}, "", 0},
        {{{"lo", ""}, {"wlan0", "0A1B2C3D4E5F"}, {"eth0", "AABBCCDDEEFF"}}, "0A1B2C3D4E5F", 2},
        {{{"tun0", ""}, {"en0", ""}, {"eth0", "AABBCCDDEEFF"}}, "", 2},
        {{{"tun0", ""}, {"rmnet0", ""}}, "", 2},
    };
    for (const Case& c : cases)
    {
        Engine::ConsoleCapture console;
        EXPECT_EQ(MachineHelper::GetMacAddress(c.Interfaces), c.Address);
        const auto entries = console.Entries();
        ASSERT_EQ(entries.size(), c.Walked);
        for (std::size_t i = 0; i < c.Walked; ++i)
        {
            EXPECT_EQ(entries[i].Text, c.Interfaces[i].Description) << "each description walked is written";
        }
    }
}

TEST(MachineHelperTest, TheHashIsTheDigestOfTheIdentifierAndTheAddress)
{
    const Engine::SystemInfoOverride device(Testing::DeviceWithId("d3v1c3"));
    const Engine::ConsoleCapture console;
    // Without interfaces the address is empty, and the digest covers the identifier alone.
    EXPECT_EQ(MachineHelper::GetMachineHash({}), MD5Helper::GenerateMD5("d3v1c3"));
    EXPECT_EQ(MachineHelper::GetMachineHash({{"wlan0", "0A1B2C3D4E5F"}}),
              MD5Helper::GenerateMD5("d3v1c30A1B2C3D4E5F"));
    EXPECT_EQ(MachineHelper::GetMachineHash(),
              MachineHelper::GetMachineHash(MachineHelper::NetworkInterfaces()));
    EXPECT_EQ(MachineHelper::GetMachineHash().size(), 32U);
}

TEST(MachineHelperTest, TheDevicesInterfacesHaveNamesAndHexadecimalAddresses)
{
    for (const NetworkInterfaceInfo& entry : MachineHelper::NetworkInterfaces())
    {
        EXPECT_FALSE(entry.Description.empty());
        EXPECT_EQ(entry.PhysicalAddress.find_first_not_of("0123456789ABCDEF"), std::string::npos)
            << entry.PhysicalAddress;
        // Two digits make one byte, so an odd length would mean a cut address. An empty address
        // passes both checks.
        EXPECT_EQ(entry.PhysicalAddress.size() % 2, 0U);
    }
}

}  // namespace
}  // namespace Vyr
