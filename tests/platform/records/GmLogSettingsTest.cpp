#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/errors/Exception.h"
#include "platform/records/GmLogSettings.h"
#include "tests/support/RsaKeyPair.h"

namespace Vyr
{
namespace
{

constexpr std::string_view DevToken = "T123456_0123456789abcdef0123456789abcdef";
constexpr std::string_view ReleaseToken = "R654321_fedcba9876543210fedcba9876543210";

std::string Text(std::string_view key, std::string_view dev, std::string_view release,
                 std::string_view suffix)
{
    return R"({"GMPublicKey":")" + std::string(key) + R"(","GMPrivateTokendev":")" + std::string(dev) +
           R"(","GMPrivateToken":")" + std::string(release) + R"(","KeySuffix":")" + std::string(suffix) +
           R"(","Other":1})";
}

TEST(GmLogSettingsTest, AFileWithEveryMemberIsRead)
{
    const Testing::RsaKeyPair pair(1024);
    EXPECT_EQ(pair.PublicKey().size(), 216U);
    const GmLogSettings settings =
        GmLogSettings::Parse(Text(pair.PublicKey(), DevToken, ReleaseToken, "042"));
    EXPECT_EQ(settings.GMPublicKey(), pair.PublicKey());
    EXPECT_EQ(settings.GMPrivateTokendev(), DevToken);
    EXPECT_EQ(settings.GMPrivateToken(), ReleaseToken);
    EXPECT_EQ(settings.KeySuffix(), "042");
}

TEST(GmLogSettingsTest, UnusableSettingsAreRefusedWithoutShowingTheirValues)
{
    const Testing::RsaKeyPair pair(1024);
    const std::string& key = pair.PublicKey();
    struct Case
    {
        std::string Json;
        std::string Fault;
    };
    const std::vector<Case> cases = {
        {R"({"GMPrivateToken": ")" + std::string(ReleaseToken) + "\"", "no JSON object"},
        {R"({"GMPrivateTokendev":")" + std::string(DevToken) + R"(","GMPrivateToken":")" +
             std::string(ReleaseToken) + R"(","KeySuffix":"042"})",
         "\"GMPublicKey\" is missing"},
        {Text(key, "", ReleaseToken, "042"), "\"GMPrivateTokendev\" is missing or empty"},
        {R"({"GMPublicKey":")" + key + R"(","GMPrivateTokendev":7,"GMPrivateToken":")" +
             std::string(ReleaseToken) + R"(","KeySuffix":"042"})",
         "\"GMPrivateTokendev\" is no text"},
        {Text(key, DevToken, ReleaseToken, "42"), "\"KeySuffix\" is not three decimal digits"},
        {Text(key, DevToken, ReleaseToken, "04a"), "\"KeySuffix\" is not three decimal digits"},
        {Text("MIGfMA0GCSqGSIb3DQEBAQUAA4GNADCBiQ", DevToken, ReleaseToken, "042"),
         "\"GMPublicKey\" is no RSA"},
    };
    for (const Case& c : cases)
    {
        try
        {
            (void)GmLogSettings::Parse(c.Json);
            ADD_FAILURE() << c.Fault;
        }
        catch (const FormatException& e)
        {
            EXPECT_NE(e.Message().find(c.Fault), std::string::npos) << e.Message();
            EXPECT_EQ(e.ToString().find(ReleaseToken), std::string::npos) << "the token shows";
            EXPECT_EQ(e.ToString().find(DevToken), std::string::npos) << "the token shows";
            EXPECT_EQ(e.ToString().find(key.substr(0, 40)), std::string::npos) << "the key shows";
        }
    }
}

}  // namespace
}  // namespace Vyr
