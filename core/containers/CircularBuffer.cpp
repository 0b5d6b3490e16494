#include "core/containers/CircularBuffer.h"

#include <algorithm>
#include <cstring>

#include "core/errors/Exception.h"
#include "core/logging/Log.h"
#include "core/text/Format.h"

namespace Vyr
{
namespace
{

[[noreturn]] void ThrowNotImplemented()
{
    throw NotImplementedException("The method or operation is not implemented.");
}

}  // namespace

CircularBuffer::CircularBuffer()
{
    AddLast();
}

void CircularBuffer::AddLast()
{
    Chunk chunk;
    if (!bufferCache.empty())
    {
        chunk = std::move(bufferCache.back());
        bufferCache.pop_back();
    }
    else
    {
        chunk = std::make_unique_for_overwrite<std::uint8_t[]>(ChunkSize);
    }
    lastBuffer = chunk.get();
    bufferQueue.push_back(std::move(chunk));
}

void CircularBuffer::RemoveFirst()
{
    bufferCache.push_back(std::move(bufferQueue.front()));
    bufferQueue.pop_front();
}

std::span<std::uint8_t> CircularBuffer::First()
{
    if (bufferQueue.empty())
    {
        AddLast();
    }
    return {bufferQueue.front().get(), ChunkSize};
}

std::span<std::uint8_t> CircularBuffer::Last()
{
    if (bufferQueue.empty())
    {
        AddLast();
    }
    return {lastBuffer, ChunkSize};
}

std::int64_t CircularBuffer::Length() const
{
    if (bufferQueue.empty())
    {
        return 0;
    }
    const std::int64_t length =
        (static_cast<std::int64_t>(bufferQueue.size()) - 1) * ChunkSize + lastIndex - firstIndex;
    if (length < 0)
    {
        Log::Error("CircularBuffer count < 0: {0}, {1}, {2}", bufferQueue.size(), lastIndex, firstIndex);
    }
    return length;
}

template <typename Source>
int CircularBuffer::Append(int count, Source&& source)
{
    int done = 0;
    while (done < count)
    {
        if (lastIndex == ChunkSize)
        {
            AddLast();
            lastIndex = 0;
        }
        const int wanted = std::min(count - done, ChunkSize - lastIndex);
        const int filled =
            source(std::span<std::uint8_t>(lastBuffer + lastIndex, static_cast<std::size_t>(wanted)));
        if (filled <= 0)
        {
            break;
        }
        lastIndex += filled;
        done += filled;
    }
    return done;
}

template <typename Sink>
void CircularBuffer::Consume(int count, Sink&& sink)
{
    int done = 0;
    while (done < count)
    {
        const int wanted = count - done;
        const int left = ChunkSize - firstIndex;
        const std::uint8_t* first = bufferQueue.front().get() + firstIndex;
        if (left > wanted)
        {
            sink(std::span<const std::uint8_t>(first, static_cast<std::size_t>(wanted)));
            firstIndex += wanted;
            break;
        }
        sink(std::span<const std::uint8_t>(first, static_cast<std::size_t>(left)));
        done += left;
        firstIndex = 0;
        RemoveFirst();
    }
    ResetWhenEmpty();
}

void CircularBuffer::ResetWhenEmpty()
{
    // Reading the last chunk to its end recycles it; without a chunk (or with stale positions) a
    // later look at First, Last or Length would count bytes that are not there.
    if (bufferQueue.empty())
    {
        AddLast();
    }
    else if (bufferQueue.size() > 1 || firstIndex != lastIndex)
    {
        return;
    }
    firstIndex = 0;
    lastIndex = 0;
}

int CircularBuffer::Read(std::span<std::uint8_t> buffer, int offset, int count)
{
    if (static_cast<std::int64_t>(buffer.size()) < static_cast<std::int64_t>(offset) + count)
    {
        throw Exception(
            Format("bufferList length < coutn, buffer length: {0} {1} {2}", buffer.size(), offset, count));
    }
    CheckSlice(buffer.size(), offset, count);
    const auto taken = static_cast<int>(std::min<std::int64_t>(Length(), count));
    std::uint8_t* target = buffer.data() + offset;
    Consume(taken,
            [&target](std::span<const std::uint8_t> bytes)
            {
                std::memcpy(target, bytes.data(), bytes.size());
                target += bytes.size();
            });
    return taken;
}

void CircularBuffer::Read(Stream& stream, int count)
{
    const std::int64_t length = Length();
    if (length < count)
    {
        throw Exception(Format("bufferList length < count, {0} {1}", length, count));
    }
    if (count < 0)
    {
        throw ArgumentOutOfRangeException("count must not be negative");
    }
    Consume(count, [&stream](std::span<const std::uint8_t> bytes) { stream.Write(bytes); });
}

void CircularBuffer::Write(std::span<const std::uint8_t> buffer, int offset, int count)
{
    CheckSlice(buffer.size(), offset, count);
    const std::uint8_t* source = buffer.data() + offset;
    Append(count,
           [&source](std::span<std::uint8_t> room)
           {
               std::memcpy(room.data(), source, room.size());
               source += room.size();
               return static_cast<int>(room.size());
           });
}

void CircularBuffer::Write(Stream& stream)
{
    // Count what the source actually gives: a stream may end before its Length says.
    const std::int64_t remaining = stream.Length() - stream.Position();
    std::int64_t left = remaining;
    while (left > 0)
    {
        const auto step = static_cast<int>(std::min<std::int64_t>(left, ChunkSize));
        const int appended = Append(step, [&stream](std::span<std::uint8_t> room)
                                    { return stream.Read(room, 0, static_cast<int>(room.size())); });
        left -= appended;
        if (appended < step)
        {
            break;
        }
    }
}

std::int64_t CircularBuffer::Seek(std::int64_t /*offset*/, SeekOrigin /*origin*/)
{
    ThrowNotImplemented();
}

void CircularBuffer::SetLength(std::int64_t /*length*/)
{
    ThrowNotImplemented();
}

void CircularBuffer::Flush()
{
    ThrowNotImplemented();
}

}  // namespace Vyr
