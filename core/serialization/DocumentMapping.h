#pragma once

#include <bson/bson.h>

#include <memory>

#include "core/serialization/ProtoWire.h"

namespace Vyr
{

class Object;
class TypeInfo;

/// Moves registered objects to and from BSON documents and Protocol Buffers messages through
/// their TypeInfo field lists. `object` always points to an object of exactly `type`.
/// Reading skips members the type lacks and leaves fields whose member is absent untouched.
namespace DocumentMapping
{

/// The discriminator key that precedes the members of a class written as a general object.
inline constexpr const char* DiscriminatorKey = "_t";

/// Appends the fields of `object` to `document`, bases first; with `discriminator`, "_t" and
/// the type's simple name come first.
void WriteBson(const TypeInfo& type, const void* object, bson_t* document, bool discriminator);
/// Fills `object` from the elements `children` iterates (a fresh iterator over a document).
void ReadBson(const TypeInfo& type, void* object, bson_iter_t& children);

/// The type a document names in "_t" when that is `nominal` or a class derived from it; `nominal`
/// when the document has no "_t". Throws FormatException for a name that fits neither.
[[nodiscard]] const TypeInfo& ResolveDiscriminator(const TypeInfo& nominal, const bson_iter_t& children);

/// A new object of `type` (or of the class its "_t" names) filled from the document.
[[nodiscard]] std::unique_ptr<Object> CreateFromBson(const TypeInfo& type, const bson_iter_t& children);

void WriteProto(const TypeInfo& type, const void* object, ProtoWriter& writer);
/// Reads fields until the reader's current limit or the end of its input.
void ReadProto(const TypeInfo& type, void* object, ProtoReader& reader);

}  // namespace DocumentMapping
}  // namespace Vyr
