#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <vector>

#include "core/io/Stream.h"

namespace Vyr
{

/// An unbounded first-in-first-out byte queue made of fixed-size chunks, presented as a stream:
/// bytes are appended at the tail and consumed from the head, in message-sized pieces. Consumed
/// chunks are kept for reuse, so steady traffic allocates no chunks. One owner at a time.
class CircularBuffer final : public Stream
{
public:
    static constexpr int ChunkSize = 8192;

    /// A buffer holding one empty chunk.
    CircularBuffer();

    /// Appends a chunk (a cached one when there is one); the write position is the caller's.
    void AddLast();
    /// Moves the oldest chunk to the cache.
    void RemoveFirst();

    [[nodiscard]] std::span<std::uint8_t> First();
    [[nodiscard]] std::span<std::uint8_t> Last();

    /// The write position inside the last chunk (0 to ChunkSize).
    [[nodiscard]] int LastIndex() const noexcept { return lastIndex; }
    /// The read position inside the first chunk (0 to ChunkSize).
    [[nodiscard]] int FirstIndex() const noexcept { return firstIndex; }
    [[nodiscard]] std::size_t ChunkCount() const noexcept { return bufferQueue.size(); }
    [[nodiscard]] std::size_t CachedChunkCount() const noexcept { return bufferCache.size(); }

    [[nodiscard]] bool CanRead() const override { return true; }
    [[nodiscard]] bool CanWrite() const override { return true; }
    [[nodiscard]] bool CanSeek() const override { return false; }

    /// The number of bytes held.
    [[nodiscard]] std::int64_t Length() const override;
    /// A plain value with no effect on the data.
    [[nodiscard]] std::int64_t Position() const override { return position; }
    void SetPosition(std::int64_t value) override { position = value; }

    using Stream::Read;
    using Stream::Write;

    /// Takes up to `count` bytes (fewer when fewer are held) into `buffer` at `offset`.
    int Read(std::span<std::uint8_t> buffer, int offset, int count) override;
    /// Moves exactly `count` bytes into `stream`; throws when fewer are held.
    void Read(Stream& stream, int count);

    void Write(std::span<const std::uint8_t> buffer, int offset, int count) override;
    /// Appends the rest of `stream` (from its position to its end).
    void Write(Stream& stream);

    /// Not supported: throw NotImplementedException.
    std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;
    void SetLength(std::int64_t length) override;
    void Flush() override;

private:
    using Chunk = std::unique_ptr<std::uint8_t[]>;

    /// Moves `count` bytes from the head to `sink(bytes)`, recycling each chunk read to its end.
    template <typename Sink>
    void Consume(int count, Sink&& sink);
    /// Fills `count` bytes at the tail from `source(span) -> bytes filled`; stops early when the
    /// source gives nothing. Returns the bytes appended.
    template <typename Source>
    int Append(int count, Source&& source);
    /// When the last byte has been taken, starts again at the beginning of one chunk.
    void ResetWhenEmpty();

    std::deque<Chunk> bufferQueue;
    std::vector<Chunk> bufferCache;
    int lastIndex = 0;
    int firstIndex = 0;
    std::uint8_t* lastBuffer = nullptr;
    std::int64_t position = 0;
};

}  // namespace Vyr
