#include "runtime/entities/EntitySerialization.h"

#include <bson/bson.h>

#include <cstdint>
#include <utility>

#include "core/ObjectPool.h"
#include "core/errors/Exception.h"
#include "core/reflection/TypeRegistration.h"
#include "core/serialization/BsonValue.h"
#include "core/serialization/DocumentMapping.h"
#include "core/serialization/ValueCodec.h"
#include "runtime/entities/Entity.h"
#include "runtime/entities/Scene.h"

namespace Vyr
{
namespace
{

void CheckRestore(const Entity& parent, const std::unique_ptr<Entity>& member)
{
    if (!member)
    {
        throw ArgumentNullException("member");
    }
    if (parent.Domain() != nullptr || parent.Parent() != nullptr)
    {
        throw InvalidOperationException("only an entity outside the tree is restored: " + parent.ViewName());
    }
    if (dynamic_cast<const ISerializeToEntity*>(member.get()) == nullptr)
    {
        throw InvalidOperationException("only an ISerializeToEntity is serialised with its parent: " +
                                        member->ViewName());
    }
}

std::unique_ptr<EntitySet> NewSet()
{
    if (ObjectPool* pool = ObjectPool::Instance())
    {
        return pool->Fetch<EntitySet>();
    }
    return std::make_unique<EntitySet>();
}

}  // namespace

/// The serialisable sets as BSON arrays of documents, each naming its class in "_t"; a set that is
/// none is left out. Reading makes the members of a restored entity, which owns them until it
/// joins a tree; a member that is not an `ISerializeToEntity` is refused, since nothing would ever
/// take it out of the set again.
template <>
struct ValueCodec<std::unique_ptr<EntitySet>>
{
    static constexpr WireType ProtoWireType = WireFormat::WIRETYPE_LENGTH_DELIMITED;

    static void WriteBson(bson_t* document, const char* key, int keyLength,
                          const std::unique_ptr<EntitySet>& set)
    {
        if (!set)
        {
            return;
        }
        bson_t array;
        bson_append_array_begin(document, key, keyLength, &array);
        std::uint32_t index = 0;
        for (Entity* member : *set)
        {
            const BsonValue::ArrayKey memberKey(index++);
            const TypeInfo& type = TypeOf(*member);
            bson_t child;
            bson_append_document_begin(&array, memberKey.key, memberKey.length, &child);
            DocumentMapping::WriteBson(type, type.FromObject(member), &child, true);
            bson_append_document_end(&array, &child);
        }
        bson_append_array_end(document, &array);
    }

    static void ReadBson(const bson_iter_t& element, std::unique_ptr<EntitySet>& set)
    {
        if (BsonValue::IsNull(element))
        {
            return;
        }
        bson_iter_t items = BsonValue::Children(element, BSON_TYPE_ARRAY, "Array");
        if (!set)
        {
            set = NewSet();
        }
        while (bson_iter_next(&items))
        {
            const bson_iter_t children = BsonValue::Children(items, BSON_TYPE_DOCUMENT, "Document");
            std::unique_ptr<Object> created = DocumentMapping::CreateFromBson(TypeOf<Entity>(), children);
            auto* member = dynamic_cast<Entity*>(created.get());
            if (member == nullptr || dynamic_cast<ISerializeToEntity*>(member) == nullptr)
            {
                throw FormatException("not a serialisable entity: " +
                                      std::string(TypeOf(*created).FullName()));
            }
            static_cast<void>(created.release());
            set->insert(member);
        }
        BsonValue::CheckEnd(items);
    }

    static void WriteProto(ProtoWriter& /*writer*/, int /*number*/, const std::unique_ptr<EntitySet>& /*set*/)
    {
        throw NotSupportedException("entities are not written to Protocol Buffers");
    }
    static void ReadProto(ProtoReader& /*reader*/, WireType /*wireType*/, int /*number*/,
                          std::unique_ptr<EntitySet>& /*set*/)
    {
        throw NotSupportedException("entities are not read from Protocol Buffers");
    }
};

void EntitySerialization::Describe(TypeBuilder<Entity>& type)
{
    type.Base<DisposeObject>();
    type.Abstract();
    // The id links a restored child to its place among its parent's children; the instance id
    // is given anew whenever an entity is registered, so it is not kept.
    type.Field<&Entity::id>("_id");
    type.Field<&Entity::childrenDB>("Children");
    type.Field<&Entity::componentsDB>("C");
}

void EntitySerialization::AddRestoredChild(Entity& parent, std::unique_ptr<Entity> child)
{
    CheckRestore(parent, child);
    if (!parent.childrenDB)
    {
        parent.childrenDB = NewSet();
    }
    parent.childrenDB->insert(child.release());
}

void EntitySerialization::AddRestoredComponent(Entity& parent, std::unique_ptr<Entity> component)
{
    CheckRestore(parent, component);
    if (!parent.componentsDB)
    {
        parent.componentsDB = NewSet();
    }
    parent.componentsDB->insert(component.release());
}

}  // namespace Vyr

VYR_REGISTER_TYPE(Vyr::Entity, "Vyr.Entity")
{
    Vyr::EntitySerialization::Describe(type);
}

VYR_REGISTER_TYPE(Vyr::Scene, "Vyr.Scene")
{
    type.Base<Vyr::Entity>();
}
