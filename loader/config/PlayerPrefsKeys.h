#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Object.h"

namespace Vyr
{

/// One key the preferences wrapper has written, with the kind of value it holds.
class PlayerPrefsInfo : public Object
{
public:
    /// Value kinds of `type`.
    static constexpr std::int32_t TextKind = 0;     ///< texts, and objects stored as JSON
    static constexpr std::int32_t IntegerKind = 1;  ///< integers, and booleans
    static constexpr std::int32_t FloatKind = 2;

    PlayerPrefsInfo() = default;
    PlayerPrefsInfo(std::string key, std::int32_t kind) : Key(std::move(key)), type(kind) {}
    PlayerPrefsInfo(const PlayerPrefsInfo&) = default;
    PlayerPrefsInfo& operator=(const PlayerPrefsInfo&) = default;
    PlayerPrefsInfo(PlayerPrefsInfo&&) = default;
    PlayerPrefsInfo& operator=(PlayerPrefsInfo&&) = default;
    /// Defined in the loader module: the key function that ties users of the record to the
    /// module holding its registration, so no linker drops that module.
    ~PlayerPrefsInfo() override;

    std::string Key;
    std::int32_t type = TextKind;
    /// Always 0 when written by the wrapper.
    std::int32_t Version = 0;
};

/// The registry of every key written through PlayerPrefsHelper, in the order each was first
/// written; stored as JSON under the type's full name.
class PlayerPrefsKeys : public Object
{
public:
    PlayerPrefsKeys() = default;
    PlayerPrefsKeys(const PlayerPrefsKeys&) = default;
    PlayerPrefsKeys& operator=(const PlayerPrefsKeys&) = default;
    PlayerPrefsKeys(PlayerPrefsKeys&&) = default;
    PlayerPrefsKeys& operator=(PlayerPrefsKeys&&) = default;
    ~PlayerPrefsKeys() override;

    std::vector<PlayerPrefsInfo> Keys;
};

}  // namespace Vyr
