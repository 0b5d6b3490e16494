/*
 * Fixes the numbers that error codes, opcodes and packet types must keep, and the rule by which an
 * error code makes an RPC throw. Most values are checked with static_assert, so a changed constant
 * stops the build before a test runs. The last test covers the exception that carries such a code.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/errors/ErrorCore.h"
#include "core/errors/RpcException.h"
#include "core/net/KcpProtocalType.h"
#include "core/net/KcpWaitPacket.h"
#include "core/net/OpcodeRangeDefine.h"
#include "core/net/ServiceType.h"

namespace Vyr
{
namespace
{

TEST(ErrorCoreTest, WhichCodesAnRpcThrows)
{
    // Zero, -1 and codes above 200000 are handed back without a throw. The pair 200000 and 200001
    // marks the edge: the first throws, the second does not.
    for (const int code : {0, -1, 200001, 300000})
    {
        EXPECT_FALSE(ErrorCore::IsRpcNeedThrowException(code)) << code;
    }
    for (const int code : {1, -2, 100205, 110307, 200000})
    {
        EXPECT_TRUE(ErrorCore::IsRpcNeedThrowException(code)) << code;
    }
    static_assert(ErrorCore::IsRpcNeedThrowException(ErrorCore::ERR_Exception));
    static_assert(!ErrorCore::IsRpcNeedThrowException(ErrorCore::ERR_Cancel));
}

TEST(ErrorCoreTest, ValuesThatCodeOnTheOtherSideRelyOn)
{
    static_assert(ErrorCore::ERR_MyErrorCode == 110000);
    static_assert(ErrorCore::ERR_KcpSplitCountError == 100232);
    static_assert(ErrorCore::ERR_RpcFail == 110307);
    static_assert(ErrorCore::ERR_KcpRouterSyncCountTooMuchTimes == 110406);
    // The two opcode ranges meet at one number, so moving one bound means moving the other.
    static_assert(OpcodeRangeDefine::InnerMaxOpcode == OpcodeRangeDefine::OuterMinOpcode);
    static_assert(OpcodeRangeDefine::MaxOpcode == 60000);
    static_assert(KcpProtocalType::SYN == 1 && KcpProtocalType::RouterACK == 8);
    static_assert(static_cast<int>(ServiceType::Inner) == 1);
    // A packet that nobody filled in must hold zero and null, not leftover memory.
    const KcpWaitPacket packet;
    EXPECT_EQ(packet.ActorId, 0);
    EXPECT_EQ(packet.MemoryStream, nullptr);
}

TEST(RpcExceptionTest, MessageCarriesCodeAndText)
{
    const RpcException plain(110307, "call failed");
    EXPECT_EQ(plain.Error(), 110307);
    // The code is written into the message itself, so text that shows just the message still names
    // 110307.
    EXPECT_EQ(plain.Message(), "Error: 110307 Message: call failed");
    EXPECT_EQ(plain.TypeName(), "Vyr.RpcException");
    EXPECT_EQ(plain.InnerException(), nullptr);

    const RpcException wrapped(1, "outer", std::make_exception_ptr(std::runtime_error("inner")));
    EXPECT_EQ(wrapped.Message(), "Error: 1 Message: outer");
    EXPECT_NE(wrapped.InnerException(), nullptr);
}

}  // namespace
}  // namespace Vyr
