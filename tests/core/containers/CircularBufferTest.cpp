/*
 * Puts a first-in, first-out byte buffer through its array and stream forms. The tests write
 * patterned bytes, read them back and compare, while the chunk counters show when 8192-byte chunks
 * are added, retired and reused. A stream double that overstates its length checks that the buffer
 * counts bytes received, not bytes announced. The last test fixes the exact error texts, so
 * rewording a message in the buffer breaks it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

#include "core/containers/CircularBuffer.h"
#include "core/errors/Exception.h"
#include "core/io/MemoryStream.h"

namespace Vyr
{
namespace
{

using Bytes = std::vector<std::uint8_t>;

// Position i holds (start + i) mod 256, since the counter is a single byte: Sequence(30000, 3)
// runs 3 to 255, then 0, 1 and so on.
Bytes Sequence(std::size_t size, std::uint8_t start = 0)
{
    Bytes bytes(size);
    std::iota(bytes.begin(), bytes.end(), start);
    return bytes;
}

TEST(CircularBufferTest, NewBufferHoldsOneEmptyChunk)
{
    CircularBuffer buffer;
    EXPECT_EQ(buffer.Length(), 0);
    EXPECT_EQ(buffer.ChunkCount(), 1U);
    EXPECT_TRUE(buffer.CanRead());
    EXPECT_TRUE(buffer.CanWrite());
    EXPECT_FALSE(buffer.CanSeek());
}

TEST(CircularBufferTest, AFullChunkGetsASuccessorOnlyWithTheNextWrite)
{
    CircularBuffer buffer;
    buffer.Write(Sequence(8192));
    EXPECT_EQ(buffer.ChunkCount(), 1U);
    // A full chunk reports 8192 here, not 0; the next write is what starts a new chunk and brings
    // the index back to 1.
    EXPECT_EQ(buffer.LastIndex(), 8192);
    EXPECT_EQ(buffer.Length(), 8192);

    buffer.WriteByte(7);
    EXPECT_EQ(buffer.ChunkCount(), 2U);
    EXPECT_EQ(buffer.LastIndex(), 1);
    EXPECT_EQ(buffer.Length(), 8193);
}

TEST(CircularBufferTest, BytesComeOutInOrderAcrossChunks)
{
    CircularBuffer buffer;
    const Bytes written = Sequence(30000, 3);
    // 10000 bytes end 1808 bytes into the second chunk, so the next write starts mid-chunk and
    // runs into the fourth: 30000 is 3 * 8192 + 5424.
    buffer.Write(written, 0, 10000);
    buffer.Write(written, 10000, 20000);

    Bytes read(30000);
    // The three reads are cut off the chunk boundaries: the first stays in chunk one, the second
    // ends at 16007 inside chunk two, and the third crosses two more boundaries.
    EXPECT_EQ(buffer.Read(read, 0, 7), 7);
    EXPECT_EQ(buffer.Read(read, 7, 16000), 16000);
    EXPECT_EQ(buffer.Read(read, 16007, 13993), 13993);
    EXPECT_EQ(read, written);
    EXPECT_EQ(buffer.Length(), 0);
}

TEST(CircularBufferTest, ConsumedChunksAreCachedAndReused)
{
    CircularBuffer buffer;
    buffer.Write(Sequence(10000));
    Bytes read(10000);
    EXPECT_EQ(buffer.Read(read), 10000);
    EXPECT_EQ(buffer.Length(), 0);
    // The 10000 bytes took two chunks. The first, fully consumed, moves to the cache, while the
    // second stays as the current chunk.
    EXPECT_EQ(buffer.CachedChunkCount(), 1U);

    for (int round = 0; round < 3; ++round)
    {
        buffer.Write(Sequence(8192));
        buffer.Write(Sequence(100));
        // 8292 bytes never fit in one chunk, so each round needs a second one. The total of 2
        // after the loop shows that it came from the cache.
        EXPECT_EQ(buffer.Length(), 8292);
        EXPECT_EQ(buffer.Read(read, 0, 8292), 8292);
    }
    EXPECT_EQ(buffer.ChunkCount() + buffer.CachedChunkCount(), 2U) << "no chunk beyond the first two";
}

TEST(CircularBufferTest, ReadTakesWhatThereIsAndAnEmptiedBufferStaysEmpty)
{
    CircularBuffer buffer;
    buffer.Write(Sequence(8192));
    Bytes read(9000);
    // The array form returns a short count when fewer bytes are held than asked for; the stream
    // form throws instead.
    EXPECT_EQ(buffer.Read(read, 0, 9000), 8192);
    EXPECT_EQ(buffer.Length(), 0);
    // Looking at the chunks of an emptied buffer must not make bytes appear.
    (void)buffer.First();
    (void)buffer.Last();
    EXPECT_EQ(buffer.Length(), 0);
    EXPECT_EQ(buffer.Read(read, 0, 10), 0);

    buffer.Write(Sequence(3, 40));
    EXPECT_EQ(buffer.Read(read, 0, 10), 3);
    EXPECT_EQ(read[0], 40);
    EXPECT_EQ(read[2], 42);
}

TEST(CircularBufferTest, StreamFormsMoveTheBytes)
{
    MemoryStream source(Sequence(20000));
    // Writing from a stream starts at its current position, so 20000 - 1000 = 19000 bytes are
    // taken.
    source.SetPosition(1000);
    CircularBuffer buffer;
    buffer.Write(source);
    EXPECT_EQ(buffer.Length(), 19000);

    MemoryStream target;
    buffer.Read(target, 19000);
    EXPECT_EQ(buffer.Length(), 0);
    const Bytes expected = Sequence(20000);
    EXPECT_EQ(target.ToArray(), Bytes(expected.begin() + 1000, expected.end()));
}

/// A stream whose Length promises more than it gives.
class ShortStream final : public Stream
{
public:
    [[nodiscard]] bool CanRead() const override { return true; }
    [[nodiscard]] bool CanWrite() const override { return false; }
    [[nodiscard]] bool CanSeek() const override { return false; }
    [[nodiscard]] std::int64_t Length() const override { return 50000; }
    [[nodiscard]] std::int64_t Position() const override { return 0; }
    void SetPosition(std::int64_t /*position*/) override {}
    using Stream::Read;
    // Hands out 10000 bytes in total, then returns 0, the usual sign that a stream has ended.
    int Read(std::span<std::uint8_t> buffer, int offset, int count) override
    {
        const int n = std::min(count, left);
        std::fill_n(buffer.begin() + offset, n, std::uint8_t{9});
        left -= n;
        return n;
    }
    void Write(std::span<const std::uint8_t> /*buffer*/, int /*offset*/, int /*count*/) override {}
    std::int64_t Seek(std::int64_t /*offset*/, SeekOrigin /*origin*/) override { return 0; }
    void SetLength(std::int64_t /*length*/) override {}
    void Flush() override {}

private:
    int left = 10000;
};

TEST(CircularBufferTest, WriteFromAStreamCountsOnlyTheBytesItGave)
{
    ShortStream source;
    CircularBuffer buffer;
    // The copy has to stop at the read that returns 0; counting by Length would give 50000.
    buffer.Write(source);
    EXPECT_EQ(buffer.Length(), 10000);
}

TEST(CircularBufferTest, FailuresCarryTheirMessages)
{
    CircularBuffer buffer;
    buffer.Write(Sequence(10));
    Bytes small(8);
    try
    {
        (void)buffer.Read(small, 2, 7);
        FAIL();
    }
    catch (const Exception& e)
    {
        // The numbers are array length, offset and count: 2 + 7 = 9 does not fit in 8.
        EXPECT_EQ(e.Message(), "bufferList length < coutn, buffer length: 8 2 7");
    }
    MemoryStream target;
    try
    {
        buffer.Read(target, 11);
        FAIL();
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), "bufferList length < count, 10 11");
    }
    EXPECT_EQ(buffer.Length(), 10) << "a refused read takes nothing";
    EXPECT_THROW(buffer.Seek(0, SeekOrigin::Begin), NotImplementedException);
    EXPECT_THROW(buffer.SetLength(0), NotImplementedException);
    EXPECT_THROW(buffer.Flush(), NotImplementedException);
    // Position is only stored and handed back; setting it neither moves nor drops buffered bytes.
    buffer.SetPosition(123);
    EXPECT_EQ(buffer.Position(), 123);
    EXPECT_EQ(buffer.Length(), 10);
}

}  // namespace
}  // namespace Vyr
