#pragma once

#include <gtest/gtest.h>

#include "core/MainThread.h"
#include "core/errors/Exception.h"
#include "tasks/AwaiterStatus.h"

namespace Vyr::Testing
{

/// Expects `kept` to be a handle to a pooled task whose result has been read, so that the task
/// went back to its pool, reset. Builds that check refuse such a handle; release builds see the
/// reset task through it.
template <typename Task>
void ExpectRecycled(const Task& kept)
{
    if constexpr (ChecksMainThread)
    {
        EXPECT_THROW(static_cast<void>(kept.Status()), InvalidOperationException);
    }
    else
    {
        EXPECT_EQ(kept.Status(), AwaiterStatus::Pending);
    }
}

/// `ExpectRecycled`, and the pool, holding no other idle task, hands that task out again: pending
/// and without a continuation.
template <typename Task>
void ExpectRecycledAndHandedOutAgain(const Task& kept)
{
    ExpectRecycled(kept);
    const Task again = Task::Create(true);
    EXPECT_EQ(again, kept) << "the same task object, from the pool";
    EXPECT_EQ(again.Status(), AwaiterStatus::Pending);
}

}  // namespace Vyr::Testing
