/*
 * Checks how address texts are recognised, split into end points and resolved to numeric
 * addresses, and which exception each kind of bad text raises. Numeric input comes first, then the
 * host variant, which adds a name lookup, and last the addresses of the running machine. The
 * lookups go through the system's resolver, so the result for localhost depends on the machine the
 * program runs on.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include "core/errors/Exception.h"
#include "core/net/NetworkHelper.h"

namespace Vyr
{
namespace
{

TEST(NetworkHelperTest, IsIPAddressMatchesDottedQuads)
{
    for (const char* yes : {"127.0.0.1", "1.2.3.4", "999.1.1.1"})
    {
        EXPECT_TRUE(NetworkHelper::IsIPAddress(yes)) << yes;
    }
    for (const char* no : {"", "1.2.3", "1.2.3.4.5", "1..2.3", "a.b.c.d", "localhost", "::1", "1.2.3.4 "})
    {
        EXPECT_FALSE(NetworkHelper::IsIPAddress(no)) << no;
    }
}

TEST(NetworkHelperTest, EndPointsSplitAtTheLastColon)
{
    EXPECT_EQ(NetworkHelper::ToIPEndPoint("127.0.0.1", 80), (IPEndPoint{"127.0.0.1", 80, false}));
    EXPECT_EQ(NetworkHelper::ToIPEndPoint("127.0.0.1:8080"), (IPEndPoint{"127.0.0.1", 8080, false}));
    EXPECT_EQ(NetworkHelper::ToIPEndPoint("::1:9"), (IPEndPoint{"::1", 9, true}));
    // ToString adds the brackets; without them the port could not be told from a last group of the
    // address.
    EXPECT_EQ(NetworkHelper::ToIPEndPoint("::1:9").ToString(), "[::1]:9");
    EXPECT_THROW((void)NetworkHelper::ToIPEndPoint("example", 1), FormatException);
    EXPECT_THROW((void)NetworkHelper::ToIPEndPoint("127.0.0.1", 70000), ArgumentOutOfRangeException);
    EXPECT_THROW((void)NetworkHelper::ToIPEndPoint("127.0.0.1:x"), FormatException);
    EXPECT_THROW((void)NetworkHelper::ToIPEndPoint("127.0.0.1"), FormatException);
}

TEST(NetworkHelperTest, HostEndPointsResolveNames)
{
    EXPECT_EQ(NetworkHelper::ToHostEndPoint("127.0.0.1:1"), (IPEndPoint{"127.0.0.1", 1, false}));
    EXPECT_EQ(NetworkHelper::ToHostEndPoint("localhost:2"), (IPEndPoint{"127.0.0.1", 2, false}));
    EXPECT_EQ(NetworkHelper::GetHostAddress("localhost"), std::optional<std::string>("127.0.0.1"));
    // The .invalid top-level domain is reserved and never resolves. The failed lookup is nullopt
    // here but an ArgumentException from ToHostEndPoint.
    EXPECT_EQ(NetworkHelper::GetHostAddress("no-such-host.invalid"), std::nullopt);
    EXPECT_THROW((void)NetworkHelper::ToHostEndPoint("no-such-host.invalid:3"), ArgumentException);
}

TEST(NetworkHelperTest, InterfaceAddressesAreNumericTexts)
{
    for (const std::string& address : NetworkHelper::GetAddressIPs())
    {
        in6_addr v6{};
        in_addr v4{};
        EXPECT_TRUE(inet_pton(AF_INET, address.c_str(), &v4) == 1 ||
                    inet_pton(AF_INET6, address.c_str(), &v6) == 1)
            << address;
        EXPECT_NE(address, "127.0.0.1") << "loopback is not an Ethernet interface";
    }
    // -1 is no valid descriptor; the call only has to return without throwing.
    NetworkHelper::SetSioUdpConnReset(-1);
}

}  // namespace
}  // namespace Vyr
