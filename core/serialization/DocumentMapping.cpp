#include "core/serialization/DocumentMapping.h"

#include <string>

#include "core/Object.h"
#include "core/errors/Exception.h"
#include "core/reflection/TypeRegistry.h"
#include "core/serialization/BsonValue.h"
#include "core/serialization/ValueCodec.h"

namespace Vyr::DocumentMapping
{
namespace
{

// Documents from JSON are nested at most as deep as libbson's parser allows; binary BSON and
// pointer members of a class to itself could go deeper, so reading stops at this depth.
constexpr int MaxDepth = 100;
thread_local int readDepth = 0;

class DepthGuard
{
public:
    DepthGuard()
    {
        if (++readDepth > MaxDepth)
        {
            --readDepth;
            throw FormatException("Documents are nested more than " + std::to_string(MaxDepth) +
                                  " levels deep.");
        }
    }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
    DepthGuard(DepthGuard&&) = delete;
    DepthGuard& operator=(DepthGuard&&) = delete;
    ~DepthGuard() { --readDepth; }
};

[[noreturn]] void ThrowFieldError(const TypeInfo& type, const FieldInfo& field)
{
    throw FormatException("An error occurred while deserializing the " + std::string(field.Name()) +
                              " field of class " + std::string(type.FullName()) + ": " +
                              ExceptionMessage(std::current_exception()),
                          std::current_exception());
}

}  // namespace

void WriteBson(const TypeInfo& type, const void* object, bson_t* document, bool discriminator)
{
    if (discriminator)
    {
        const auto name = type.Name();
        bson_append_utf8(document, DiscriminatorKey, 2, name.data(), static_cast<int>(name.size()));
    }
    for (const auto& entry : type.Fields())
    {
        const auto& field = *entry.field;
        if (HasOption(field.Options(), FieldOptions::BsonIgnore))
        {
            continue;
        }
        const auto name = field.Name();
        field.Codec().writeBson(document, name.data(), static_cast<int>(name.size()),
                                type.FieldAddress(object, entry));
    }
}

void ReadBson(const TypeInfo& type, void* object, bson_iter_t& children)
{
    const DepthGuard depth;
    const auto fields = type.Fields();
    std::size_t next = 0;
    while (bson_iter_next(&children))
    {
        const auto key = BsonValue::Key(children);
        // Documents usually list members in field order; try the one after the last match first.
        const TypeInfo::FieldEntry* entry = nullptr;
        if (next < fields.size() && fields[next].field->Name() == key)
        {
            entry = &fields[next];
        }
        else
        {
            entry = type.FindField(key);
        }
        if (entry == nullptr || HasOption(entry->field->Options(), FieldOptions::BsonIgnore))
        {
            continue;  // members the type lacks (and "_t") are skipped
        }
        next = static_cast<std::size_t>(entry - fields.data()) + 1;
        try
        {
            entry->field->Codec().readBson(children, type.FieldAddress(object, *entry));
        }
        catch (const Exception&)
        {
            ThrowFieldError(type, *entry->field);
        }
    }
    BsonValue::CheckEnd(children);
}

const TypeInfo& ResolveDiscriminator(const TypeInfo& nominal, const bson_iter_t& children)
{
    bson_iter_t search = children;
    if (!bson_iter_find(&search, DiscriminatorKey))
    {
        return nominal;
    }
    if (BsonValue::TypeOf(search) != BSON_TYPE_UTF8)
    {
        BsonValue::ThrowMismatch("String", search);
    }
    std::uint32_t length = 0;
    const char* text = bson_iter_utf8(&search, &length);
    const std::string_view name(text, length);
    if (name == nominal.Name() || name == nominal.FullName())
    {
        return nominal;
    }
    const TypeInfo* found = nullptr;
    for (const auto* candidate : TypeRegistry::Instance().FindBySimpleName(name))
    {
        if (candidate->IsSubclassOf(nominal))
        {
            found = candidate;  // a later registration of the name wins
        }
    }
    if (found == nullptr)
    {
        if (const auto* byFullName = TypeRegistry::Instance().Find(name);
            byFullName != nullptr && byFullName->IsSubclassOf(nominal))
        {
            found = byFullName;
        }
    }
    if (found == nullptr)
    {
        throw FormatException("Unknown discriminator value '" + std::string(name) + "' for " +
                              std::string(nominal.FullName()) + ".");
    }
    return *found;
}

std::unique_ptr<Object> CreateFromBson(const TypeInfo& type, const bson_iter_t& children)
{
    const auto& actual = ResolveDiscriminator(type, children);
    auto created = actual.CreateInstance();
    bson_iter_t members = children;
    ReadBson(actual, actual.FromObject(created.get()), members);
    return created;
}

void WriteProto(const TypeInfo& type, const void* object, ProtoWriter& writer)
{
    for (const auto& entry : type.Fields())
    {
        const auto& field = *entry.field;
        if (field.Number() > 0)
        {
            field.Codec().writeProto(writer, field.Number(), type.FieldAddress(object, entry));
        }
    }
}

void ReadProto(const TypeInfo& type, void* object, ProtoReader& reader)
{
    while (const auto tag = reader.ReadTag())
    {
        const int number = WireFormat::GetTagFieldNumber(tag);
        const auto wireType = WireFormat::GetTagWireType(tag);
        if (number <= 0 || wireType == WireFormat::WIRETYPE_END_GROUP)
        {
            ProtoWire::ThrowMalformed("bad tag");
        }
        const auto* entry = type.FindFieldByNumber(number);
        if (entry == nullptr)
        {
            if (!WireFormat::SkipField(&reader, tag))
            {
                ProtoWire::ThrowMalformed("cannot skip an unknown field");
            }
            continue;
        }
        try
        {
            entry->field->Codec().readProto(reader, wireType, number, type.FieldAddress(object, *entry));
        }
        catch (const Exception&)
        {
            ThrowFieldError(type, *entry->field);
        }
    }
    if (!reader.ConsumedEntireMessage())
    {
        ProtoWire::ThrowMalformed("bad tag");
    }
}

}  // namespace Vyr::DocumentMapping
