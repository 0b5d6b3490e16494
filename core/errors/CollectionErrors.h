#pragma once

#include <string>

#include "core/errors/Exception.h"
#include "core/text/Format.h"

namespace Vyr::CollectionErrors
{

/// The key's text for an error message, when the key can be printed.
template <typename Key>
[[nodiscard]] std::string KeyText(const Key& key)
{
    if constexpr (Formattable<Key>)
    {
        return SafeFormat("{0}", key);
    }
    else
    {
        return {};
    }
}

// Out of line and cold, as every throw here: the tables that check for a taken key do so on
// their hot paths, which must not carry the building of the message.
template <typename Key>
[[noreturn, gnu::cold, gnu::noinline]] void ThrowDuplicateKey(const Key& key)
{
    throw ArgumentException("An item with the same key has already been added. Key: " + KeyText(key));
}

template <typename Key>
[[noreturn]] void ThrowKeyNotFound(const Key& key)
{
    throw KeyNotFoundException("The given key '" + KeyText(key) + "' was not present in the dictionary.");
}

[[noreturn]] inline void ThrowIndexOutOfRange()
{
    throw ArgumentOutOfRangeException(
        "Index was out of range. Must be non-negative and less than the size of the collection. (Parameter "
        "'index')");
}

/// Whether a key or value counts as null: only pointers (raw or smart) can be.
template <typename T>
[[nodiscard]] constexpr bool IsNull(const T& value) noexcept
{
    if constexpr (requires { value == nullptr; })
    {
        return value == nullptr;
    }
    else
    {
        return false;
    }
}

}  // namespace Vyr::CollectionErrors
