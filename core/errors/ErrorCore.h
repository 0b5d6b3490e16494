/*
 * Fixes the numbers by which failures are reported and decides which of them a remote call turns
 * into an exception. The constants are compile-time values, so a changed number reaches separately
 * built code only once that code is rebuilt, and both sides must agree on it.
 * IsRpcNeedThrowException goes by magnitude against ERR_Exception, with two values picked out
 * beforehand, so the number chosen for a new code also settles whether it throws.
 */
#pragma once

#include <cstdint>

namespace Vyr
{

/// Error codes shared with the code loaded at run time: transport failures (1002xx), framework
/// failures (110xxx) and the two general ones (200000, 200001).
namespace ErrorCore
{

inline constexpr std::int32_t ERR_MyErrorCode = 110000;

inline constexpr std::int32_t ERR_KcpConnectTimeout = 100205;
inline constexpr std::int32_t ERR_KcpAcceptTimeout = 100206;
inline constexpr std::int32_t ERR_PeerDisconnect = 100208;
inline constexpr std::int32_t ERR_SocketCantSend = 100209;
inline constexpr std::int32_t ERR_SocketError = 100210;
inline constexpr std::int32_t ERR_KcpWaitSendSizeTooLarge = 100211;
inline constexpr std::int32_t ERR_KcpCreateError = 100212;
inline constexpr std::int32_t ERR_SendMessageNotFoundTChannel = 100213;
inline constexpr std::int32_t ERR_TChannelRecvError = 100214;
inline constexpr std::int32_t ERR_MessageSocketParserError = 100215;
inline constexpr std::int32_t ERR_KcpNotFoundChannel = 100216;

inline constexpr std::int32_t ERR_WebsocketSendError = 100217;
inline constexpr std::int32_t ERR_WebsocketPeerReset = 100218;
inline constexpr std::int32_t ERR_WebsocketMessageTooBig = 100219;
inline constexpr std::int32_t ERR_WebsocketRecvError = 100220;

inline constexpr std::int32_t ERR_KcpReadNotSame = 100230;
inline constexpr std::int32_t ERR_KcpSplitError = 100231;
inline constexpr std::int32_t ERR_KcpSplitCountError = 100232;

inline constexpr std::int32_t ERR_ActorLocationSenderTimeout = 110004;
inline constexpr std::int32_t ERR_PacketParserError = 110005;
// Not the same code as ERR_KcpAcceptTimeout: that one is 100206, this one 110206, and a test for
// one does not match the other.
inline constexpr std::int32_t ERR_KcpChannelAcceptTimeout = 110206;
inline constexpr std::int32_t ERR_KcpRemoteDisconnect = 110207;
inline constexpr std::int32_t ERR_WebsocketError = 110303;
inline constexpr std::int32_t ERR_WebsocketConnectError = 110304;
inline constexpr std::int32_t ERR_RpcFail = 110307;
inline constexpr std::int32_t ERR_ReloadFail = 110308;
inline constexpr std::int32_t ERR_ConnectGateKeyError = 110309;
inline constexpr std::int32_t ERR_SessionSendOrRecvTimeout = 110311;
inline constexpr std::int32_t ERR_OuterSessionRecvInnerMessage = 110312;
inline constexpr std::int32_t ERR_NotFoundActor = 110313;
inline constexpr std::int32_t ERR_ActorTimeout = 110315;
inline constexpr std::int32_t ERR_UnverifiedSessionSendMessage = 110316;
// The numbered variants run from 110317 to 110320, well away from the unnumbered 110004, so code
// that wants to catch all five has to name 110004 separately.
inline constexpr std::int32_t ERR_ActorLocationSenderTimeout2 = 110317;
inline constexpr std::int32_t ERR_ActorLocationSenderTimeout3 = 110318;
inline constexpr std::int32_t ERR_ActorLocationSenderTimeout4 = 110319;
inline constexpr std::int32_t ERR_ActorLocationSenderTimeout5 = 110320;

inline constexpr std::int32_t ERR_KcpRouterTimeout = 110401;
inline constexpr std::int32_t ERR_KcpRouterTooManyPackets = 110402;
inline constexpr std::int32_t ERR_KcpRouterSame = 110403;
inline constexpr std::int32_t ERR_KcpRouterConnectFail = 110404;
inline constexpr std::int32_t ERR_KcpRouterRouterSyncCountTooMuchTimes = 110405;
inline constexpr std::int32_t ERR_KcpRouterSyncCountTooMuchTimes = 110406;

inline constexpr std::int32_t ERR_Exception = 200000;
inline constexpr std::int32_t ERR_Cancel = 200001;

/// Whether a remote call that answered with `error` should throw to its caller: every code but
/// 0, -1 and those from ERR_Cancel up.
[[nodiscard]] constexpr bool IsRpcNeedThrowException(std::int32_t error) noexcept
{
    // These two have to be picked out first, since both lie below ERR_Exception and would pass the
    // comparison that follows.
    if (error == 0 || error == -1)
    {
        return false;
    }
    // The bound is inclusive: 110307 and 200000 give true, 200001 gives false. Negative codes
    // other than -1, such as -2, also give true.
    return error <= ERR_Exception;
}

}  // namespace ErrorCore
}  // namespace Vyr
