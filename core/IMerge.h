#pragma once

#include "core/Object.h"

namespace Vyr
{

/// An object that can take over the content of another of its kind.
class IMerge
{
public:
    IMerge() = default;
    IMerge(const IMerge&) = default;
    IMerge& operator=(const IMerge&) = default;
    IMerge(IMerge&&) = default;
    IMerge& operator=(IMerge&&) = default;
    virtual ~IMerge() = default;

    virtual void Merge(Object& o) = 0;
};

}  // namespace Vyr
