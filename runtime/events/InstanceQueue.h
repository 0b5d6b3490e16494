#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Vyr
{

/// One of the event system's frame queues: a first-in-first-out ring of instance ids. Moving an
/// id from head to tail allocates nothing, so the frame drains allocate nothing per entity.
class InstanceQueue
{
public:
    [[nodiscard]] std::size_t Count() const noexcept { return count; }
    void Enqueue(std::int64_t instanceId);
    std::int64_t Dequeue() noexcept;

private:
    std::vector<std::int64_t> ring;
    std::size_t head = 0;
    std::size_t count = 0;
};

}  // namespace Vyr
