#pragma once

#include "core/IDisposable.h"
#include "core/ISupportInitialize.h"
#include "core/Object.h"

namespace Vyr
{

/// An Object with empty disposal and two-phase initialisation hooks; entities derive from it.
class DisposeObject : public Object, public IDisposable, public ISupportInitialize
{
public:
    void Dispose() override {}
    void BeginInit() override {}
    void EndInit() override {}
};

}  // namespace Vyr
