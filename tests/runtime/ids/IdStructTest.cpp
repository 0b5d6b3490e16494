/*
 * Checks how three kinds of id pack their fields into a signed 64-bit number, unpack it to an
 * equal id and print themselves. Field widths differ between the kinds, so a number has to be
 * unpacked by the type that packed it.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "runtime/ids/IdStruct.h"
#include "runtime/ids/InstanceIdStruct.h"
#include "runtime/ids/UnitIdStruct.h"

namespace Vyr
{
namespace
{

TEST(IdStructTest, EntityIdPacksTimeProcessAndValue)
{
    const IdStruct id(5, 3, 7);
    EXPECT_EQ(id.ToLong(), 85'899'542'535);  // 5 * 2^34 + 3 * 2^16 + 7
    EXPECT_EQ(IdStruct(85'899'542'535), id);
    EXPECT_EQ(id.ToString(), "process: 3, time: 5, value: 7");
}

TEST(IdStructTest, EveryLayoutRoundTripsItsWidestFields)
{
    // All fields hold their largest value and the widths fill the number (30 + 18 + 16 bits), so
    // every bit is set and the signed result reads -1.
    const IdStruct entity(0x3FFF'FFFFU, 0x3FFFF, 0xFFFF);
    EXPECT_EQ(entity.ToLong(), -1);
    EXPECT_EQ(IdStruct(entity.ToLong()), entity);

    // Here the widths are 28 + 18 + 18 bits.
    const InstanceIdStruct instance(0x0FFF'FFFFU, 0x3FFFF, 0x3FFFF);
    EXPECT_EQ(instance.ToLong(), -1);
    EXPECT_EQ(InstanceIdStruct(instance.ToLong()), instance);

    // Four fields share the number: 10 + 8 + 30 + 16 bits.
    const UnitIdStruct unit(1023, 255, 0x3FFF'FFFFU, 0xFFFF);
    EXPECT_EQ(unit.ToLong(), -1);
    EXPECT_EQ(UnitIdStruct(unit.ToLong()), unit);
}

TEST(IdStructTest, InstanceIdLayoutAndText)
{
    const InstanceIdStruct id(2, 9, 11);
    EXPECT_EQ(id.ToLong(), (std::int64_t{2} << 36) | (std::int64_t{9} << 18) | 11);
    EXPECT_EQ(InstanceIdStruct(id.ToLong()), id);
    EXPECT_EQ(id.ToString(), "process: 9, value: 11 time: 2");

    // Without a time argument the time stays 0, which leaves the process at bit 18 and the value
    // below it.
    const InstanceIdStruct untimed(4, 6);
    EXPECT_EQ(untimed.Time, 0U);
    EXPECT_EQ(untimed.ToLong(), (std::int64_t{4} << 18) | 6);
}

TEST(IdStructTest, UnitIdLayoutZoneAndText)
{
    // The process 0x1234 is wider than its 8-bit field, so 0x34 remains, printed in decimal as 52.
    const UnitIdStruct id(1000, 0x1234, 77, 3);
    EXPECT_EQ(id.ProcessMode, 0x34);  // the low 8 bits of the process
    EXPECT_EQ(id.ToLong(),
              (std::int64_t{77} << 34) | (std::int64_t{1000} << 24) | (std::int64_t{0x34} << 16) | 3);
    EXPECT_EQ(UnitIdStruct::GetUnitZone(id.ToLong()), 1000);
    EXPECT_EQ(UnitIdStruct(id.ToLong()), id);
    EXPECT_EQ(id.ToString(), "ProcessMode: 52, value: 3 time: 77");
}

}  // namespace
}  // namespace Vyr
