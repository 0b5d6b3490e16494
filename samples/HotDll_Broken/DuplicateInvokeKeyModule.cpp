// A game module with two invoke handlers under one argument type and key: it loads, and the
// event system refuses its types.
#include "core/reflection/TypeRegistration.h"
#include "runtime/events/AInvokeHandler.h"
#include "runtime/events/InvokeAttribute.h"

namespace Vyr::BrokenDuplicateInvokeKey
{

struct PriceQuery
{
};

constexpr int PriceKey = 7;

class ListPrice : public AInvokeHandler<PriceQuery, int>
{
public:
    int Handle(PriceQuery a) override { return 10; }
};

class SalePrice : public AInvokeHandler<PriceQuery, int>
{
public:
    int Handle(PriceQuery a) override { return 8; }
};

}  // namespace Vyr::BrokenDuplicateInvokeKey

VYR_DEFINE_LOADABLE_ASSEMBLY("Vyr.Broken.DuplicateInvokeKey")

VYR_REGISTER_TYPE(Vyr::BrokenDuplicateInvokeKey::ListPrice, "Vyr.BrokenDuplicateInvokeKey.ListPrice")
{
    type.Attribute<Vyr::InvokeAttribute>(Vyr::BrokenDuplicateInvokeKey::PriceKey);
}

VYR_REGISTER_TYPE(Vyr::BrokenDuplicateInvokeKey::SalePrice, "Vyr.BrokenDuplicateInvokeKey.SalePrice")
{
    type.Attribute<Vyr::InvokeAttribute>(Vyr::BrokenDuplicateInvokeKey::PriceKey);
}
